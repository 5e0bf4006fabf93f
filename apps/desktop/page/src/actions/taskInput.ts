// What dialogs, the inline add field, the AI review and the tour hand in.
export interface TaskInput {
  title?: unknown;
  text?: unknown;
  matrixId?: unknown;
  quadrant?: unknown;
  priority?: unknown;
  source?: unknown;
  due?: unknown;
  dueTime?: unknown;
  scheduledStart?: unknown;
  scheduledEnd?: unknown;
  reminderEnabled?: unknown;
  reminderAt?: unknown;
  recurrence?: unknown;
  recurrenceInterval?: unknown;
  notes?: unknown;
  tags?: unknown;
  originalText?: unknown;
  classification?: TaskClassification | null;
}

export interface TaskClassification {
  quadrant?: unknown;
  confidence?: unknown;
  reason?: unknown;
  provider?: unknown;
  model?: unknown;
  originalText?: unknown;
}

// One sorted item of the AI review, with the dates the page read from the capture.
export interface SortedItem extends TaskClassification {
  title?: unknown;
  quadrant?: unknown;
  due?: unknown;
  dueTime?: unknown;
  reminderEnabled?: unknown;
  reminderAt?: unknown;
  sourceText?: unknown;
}
