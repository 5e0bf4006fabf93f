// Shared shapes of the task model. A text field uses the empty text for "none".

export type Quadrant = 1 | 2 | 3 | 4;
export type Priority = 'low' | 'normal' | 'high';
export type TaskStatus = 'active' | 'completed' | 'archived';
export type TaskSource = 'manual' | 'ai';
export type RecurrenceFrequency = 'daily' | 'weekly' | 'monthly';
export type AnchorName = 'due' | 'reminderAt' | 'scheduledStart' | 'scheduledEnd';
export type MatrixTemplate = 'general' | 'school' | 'work' | 'custom';

/** The current time as the caller sees it. */
export type Clock = () => Date | number;
/** A clock, or a fixed moment. */
export type ClockLike = Clock | Date | number;
/** A moment: a Date, ms since 1970 or an ISO instant text. */
export type InstantLike = Date | number | string;

export interface RecurrenceRule {
  frequency: RecurrenceFrequency;
  interval: number;
  anchors?: Partial<Record<AnchorName, number>>;
  [key: string]: unknown;
}

export interface TaskAiDetails {
  classified: boolean;
  confidence: number;
  reason: string;
  provider: string;
  model: string;
  originalText: string;
  rewritten: boolean;
  userCorrected: boolean;
  [key: string]: unknown;
}

export type YamlValue = null | boolean | number | string | YamlValue[] | YamlMapping;
export interface YamlMapping {
  [key: string]: YamlValue;
}

export interface Task {
  id: string;
  title: string;
  matrixId: string;
  quadrant: Quadrant;
  /** Usually a TaskStatus; kept as given by normalizeTask, checked by the file reader. */
  status: string;
  completed: boolean;
  position: number;
  priority: Priority;
  due: string;
  dueTime: string;
  scheduledStart: string;
  scheduledEnd: string;
  reminderEnabled: boolean;
  reminderAt: string;
  snoozedUntil: string;
  lastNotifiedAt: string;
  recurrence: RecurrenceRule | null;
  recurrenceLastCompletedAt: string;
  notes: string;
  tags: string[];
  source: string;
  ai: TaskAiDetails;
  createdAt: string;
  updatedAt: string;
  completedAt: string;
  path: string;
  frontmatter: YamlMapping;
  frontmatterText: string;
  mtimeMs: number;
  contentHash?: string;
  /** Set by the file reader: the file as read, for the writer to work out its layout. */
  fileRead?: TaskFileRead;
}

/**
 * A task file as the reader found it: where it was, the text after its front matter, and what
 * the writer makes a name, folder and body of, as read. A save that leaves the title and notes
 * alone keeps the name and body of a file the writer did not lay out; the writer works that out
 * when it saves. Store bookkeeping like `path`: never written into the file.
 */
export interface TaskFileRead {
  /** The file it was read from; empty for a trash file. */
  readonly path: string;
  readonly body: string;
  readonly id: string;
  readonly title: string;
  readonly notes: string;
  readonly createdAt: string;
  readonly status: string;
  readonly completed: boolean;
  readonly completedAt: string;
}

export type DueBucket = 'overdue' | 'today' | 'tomorrow' | 'next_7_days';

export interface ReminderSummary {
  activeReminderCount: number;
  overdueReminderCount: number;
  nextReminderAt: string;
  nextReminderTitle: string;
}

export interface MatrixProfile {
  id: string;
  name: string;
  template: string;
  createdAt: string;
}
