// The Markdown task file: front matter, a title heading, then the notes.
import type {
  ClockLike,
  RecurrenceRule,
  Task,
  TaskAiDetails,
  YamlMapping,
  YamlValue,
} from '@quillmark/core';
import {
  UNTITLED_TASK,
  cleanTitle,
  isPlainObject,
  isRecurrenceRule,
  matrixIdSlug,
  normalizePriority,
  normalizeRecurrence,
  normalizeTask,
  parseQuadrant,
} from '@quillmark/core';
import { VaultMessageError } from './messages';
import { mergeFrontmatter } from './frontmatter';
import { readYamlScalar, setEntry } from './yaml';
import { readFrontmatter } from './writtenYaml';

export const TASK_FORMAT_VERSION = 1;
const STATUSES: readonly string[] = ['active', 'completed', 'archived'];

const isEmptyContainer = (value: unknown): boolean =>
  (Array.isArray(value) && value.length === 0) ||
  (isPlainObject(value) && Object.keys(value).length === 0);

/** The text of a front-matter value; empty for null, absent or an empty container. */
export function valueText(value: unknown): string {
  if (value === null || value === undefined || isEmptyContainer(value)) return '';
  return String(value);
}

export function truthValue(value: unknown): boolean {
  if (typeof value === 'boolean') return value;
  if (typeof value === 'number') return value !== 0;
  return ['true', 'yes', 'on', 'y'].includes(valueText(value).trim().toLowerCase());
}

function numberValue(value: unknown, fallback: number): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : fallback;
  const text = valueText(value).trim();
  if (text === '') return fallback;
  const n = Number(text);
  return Number.isFinite(n) ? n : fallback;
}

function splitFlowList(inner: string): string[] {
  const pieces: string[] = [];
  let quote = '';
  let current = '';
  for (const c of inner) {
    if (quote) {
      if (c === quote) quote = '';
    } else if (c === '"' || c === "'") {
      quote = c;
    } else if (c === ',') {
      pieces.push(current);
      current = '';
      continue;
    }
    current += c;
  }
  pieces.push(current);
  return pieces.map((p) => p.trim()).filter((p) => p !== '');
}

export function tagsValue(value: unknown): string[] {
  if (Array.isArray(value)) return value.map(valueText).filter((t) => t !== '');
  if (value === null || value === undefined || isPlainObject(value)) return [];
  const text = valueText(value).trim();
  if (text === '') return [];
  if (text.startsWith('[') && text.endsWith(']')) {
    return splitFlowList(text.slice(1, -1))
      .map((piece) => valueText(readYamlScalar(piece)))
      .filter((t) => t !== '');
  }
  return [text];
}

function cleanNotes(notes: string): string {
  return notes
    .replace(/\r\n/g, '\n')
    .replace(/^(?:[ \t]*\n)+/, '')
    .trimEnd();
}

const AI_KEYS: [string, keyof TaskAiDetails][] = [
  ['classified', 'classified'],
  ['confidence', 'confidence'],
  ['reason', 'reason'],
  ['provider', 'provider'],
  ['model', 'model'],
  ['original_text', 'originalText'],
  ['rewritten', 'rewritten'],
  ['user_corrected', 'userCorrected'],
];
const AI_BOOLEANS = new Set(['classified', 'rewritten', 'user_corrected']);

function aiFromFile(value: unknown): TaskAiDetails {
  const ai = isPlainObject(value) ? value : {};
  return {
    classified: truthValue(ai.classified),
    confidence: numberValue(ai.confidence, 1),
    reason: valueText(ai.reason),
    provider: valueText(ai.provider),
    model: valueText(ai.model),
    originalText: valueText(ai.original_text),
    rewritten: truthValue(ai.rewritten),
    userCorrected: truthValue(ai.user_corrected),
  };
}

/** The text of the first line that begins with "# ", trimmed. */
function firstHeading(body: string): string {
  const at = body.startsWith('# ') ? 0 : body.indexOf('\n# ') + 1;
  if (at === 0 && !body.startsWith('# ')) return '';
  const end = body.indexOf('\n', at);
  return body.slice(at + 2, end < 0 ? body.length : end).trim();
}

const hasRule = (rule: unknown): boolean =>
  rule !== null &&
  rule !== undefined &&
  rule !== '' &&
  !(isPlainObject(rule) && Object.keys(rule).length === 0);

/** What a task file gives besides its front matter's fields. */
interface FileParts {
  id: string;
  title: string;
  notes: string;
  path: string;
  frontmatter: YamlMapping;
  frontmatterText: string;
}

const NO_PARTS: FileParts = {
  id: '',
  title: '',
  notes: '',
  path: '',
  frontmatter: Object.freeze({}),
  frontmatterText: '',
};

/**
 * The task's fields as front matter gives them, with the parts given, in one literal: a spread of
 * the fields into another object made reading a folder about twice as slow.
 */
function fieldsOf(fm: YamlMapping, parts: FileParts = NO_PARTS): Partial<Task> {
  const dates = {
    due: valueText(fm.due),
    reminderAt: valueText(fm.reminder_at),
    scheduledStart: valueText(fm.scheduled_start),
    scheduledEnd: valueText(fm.scheduled_end),
  };
  const rule = fm.recurrence;
  const statusText = valueText(fm.status);
  const completed = truthValue(fm.completed);
  const ai = aiFromFile(fm.ai);
  return {
    matrixId: matrixIdSlug(valueText(fm.matrix_id)),
    quadrant: parseQuadrant(fm.quadrant),
    status: statusText ? statusText.toLowerCase() : completed ? 'completed' : 'active',
    completed,
    position: numberValue(fm.position, 0),
    priority: normalizePriority(valueText(fm.priority)),
    due: dates.due,
    dueTime: valueText(fm.due_time),
    scheduledStart: dates.scheduledStart,
    scheduledEnd: dates.scheduledEnd,
    reminderEnabled: truthValue(fm.reminder_enabled),
    reminderAt: dates.reminderAt,
    snoozedUntil: valueText(fm.snoozed_until),
    lastNotifiedAt: valueText(fm.last_notified_at),
    recurrence: hasRule(rule) && isPlainObject(rule) ? normalizeRecurrence(rule, dates) : null,
    recurrenceLastCompletedAt: valueText(fm.recurrence_last_completed_at),
    createdAt: valueText(fm.created),
    updatedAt: valueText(fm.updated),
    completedAt: valueText(fm.completed_at),
    source: valueText(fm.source) || (ai.classified ? 'ai' : 'manual'),
    tags: tagsValue(fm.tags),
    ai,
    id: parts.id,
    title: parts.title,
    notes: parts.notes,
    path: parts.path,
    frontmatter: parts.frontmatter,
    frontmatterText: parts.frontmatterText,
  };
}

/** The text after the front matter as the writer writes it. */
const writerBody = (title: string, notes: string): string =>
  `\n# ${title}\n${notes ? `\n${notes}\n` : ''}`;

/** Whether the text after the front matter is the writer's, without building it. */
function isWriterBody(body: string, title: string, notes: string): boolean {
  const head = `\n# ${title}\n`;
  if (!body.startsWith(head)) return false;
  if (notes === '') return body.length === head.length;
  return (
    body.length === head.length + notes.length + 2 &&
    body.charCodeAt(head.length) === 10 &&
    body.startsWith(notes, head.length + 1) &&
    body.charCodeAt(body.length - 1) === 10
  );
}

/** Reads a task file. Throws a VaultMessageError with one of the reader's codes. */
export function parseTaskFile(text: string, path = '', clock?: ClockLike): Task {
  const unmarked = text.charCodeAt(0) === 0xfeff ? text.slice(1) : text;
  const source = unmarked.includes('\r') ? unmarked.replace(/\r\n/g, '\n') : unmarked;
  if (!source.startsWith('---\n')) throw new VaultMessageError('missingFrontmatter');
  const close = source.indexOf('\n---\n', 4);
  if (close < 0) throw new VaultMessageError('unterminatedFrontmatter');
  const frontmatterText = source.slice(4, close);
  const afterFrontmatter = source.slice(close + 5);
  const body = afterFrontmatter.startsWith('\n') ? afterFrontmatter.slice(1) : afterFrontmatter;
  const fm = readFrontmatter(frontmatterText);

  const version = numberValue(fm.schema_version, 0);
  if (version > TASK_FORMAT_VERSION) {
    throw new VaultMessageError('newerFormat', { version: String(version) });
  }
  const statusText = valueText(fm.status);
  if (statusText !== '' && !STATUSES.includes(statusText.toLowerCase())) {
    throw new VaultMessageError('unknownStatus', { status: statusText });
  }
  const id = valueText(fm.id);

  const rawTitle = fm.title;
  const fmTitle = cleanTitle(valueText(rawTitle));
  const firstEnd = body.indexOf('\n');
  const firstLine = firstEnd < 0 ? body : body.slice(0, firstEnd);
  let title = fmTitle;
  if (title === '') {
    title = firstHeading(body) || UNTITLED_TASK;
  }
  const noTitleGiven = rawTitle === undefined || rawTitle === null || rawTitle === '';
  let rest = body;
  if (firstLine.startsWith('# ') && (noTitleGiven || firstLine.slice(2).trim() === fmTitle)) {
    rest = firstEnd < 0 ? '' : body.slice(firstEnd + 1);
    if (rest.startsWith('\n')) rest = rest.slice(1);
  }
  const notes = cleanNotes(rest);

  const fields = fieldsOf(fm, { id, title, notes, path, frontmatter: fm, frontmatterText });
  if (hasRule(fm.recurrence) && !fields.recurrence) {
    throw new VaultMessageError('unreadableRepeat');
  }
  if (id === '') throw new VaultMessageError('missingId');
  const task = normalizeTask(fields, clock);
  // Kept as read: the writer works out from it how the file was laid out when it saves.
  task.fileRead = {
    path,
    body: afterFrontmatter,
    id,
    title: task.title,
    notes: task.notes,
    createdAt: task.createdAt,
    status: task.status,
    completed: task.completed,
    completedAt: task.completedAt,
  };
  return task;
}

const orNull = (value: unknown): YamlValue => {
  const text = value === null || value === undefined ? '' : String(value);
  return text === '' ? null : text;
};

function recurrenceValue(rule: unknown): YamlMapping {
  if (!isRecurrenceRule(rule)) return {};
  const mapping: YamlMapping = {};
  for (const [key, value] of Object.entries(rule)) {
    if (key !== 'anchors') setEntry(mapping, key, value as YamlValue);
  }
  if (isPlainObject(rule.anchors)) mapping.anchors = { ...(rule.anchors as YamlMapping) };
  return mapping;
}

function aiValue(ai: Partial<TaskAiDetails> | undefined, fileAi: unknown): YamlMapping {
  const details = ai ?? {};
  const known: YamlMapping = {};
  for (const [fileKey, field] of AI_KEYS) {
    const value = details[field];
    if (AI_BOOLEANS.has(fileKey)) known[fileKey] = Boolean(value);
    else if (fileKey === 'confidence') known[fileKey] = numberValue(value, 1);
    else known[fileKey] = orNull(value);
  }
  const mapping: YamlMapping = {};
  if (isPlainObject(fileAi)) {
    for (const [key, value] of Object.entries(fileAi)) {
      setEntry(mapping, key, Object.hasOwn(known, key) ? known[key] : (value as YamlValue));
    }
  }
  for (const [fileKey] of AI_KEYS) {
    if (!Object.hasOwn(mapping, fileKey)) mapping[fileKey] = known[fileKey];
  }
  return mapping;
}

/** The front-matter values of a task, in the writer's key order. */
export function taskFileValues(
  task: Partial<Task>,
  fileFrontmatter: YamlMapping = {},
): YamlMapping {
  const version = numberValue(fileFrontmatter.schema_version, 0);
  return {
    schema_version: version !== 0 ? version : TASK_FORMAT_VERSION,
    id: orNull(task.id),
    title: cleanTitle(task.title) || UNTITLED_TASK,
    matrix_id: orNull(task.matrixId),
    quadrant: parseQuadrant(task.quadrant),
    status: orNull(task.status),
    completed: Boolean(task.completed),
    position: numberValue(task.position, 0),
    priority: task.priority || 'normal',
    due: orNull(task.due),
    due_time: orNull(task.dueTime),
    scheduled_start: orNull(task.scheduledStart),
    scheduled_end: orNull(task.scheduledEnd),
    reminder_enabled: Boolean(task.reminderEnabled),
    reminder_at: orNull(task.reminderAt),
    snoozed_until: orNull(task.snoozedUntil),
    last_notified_at: orNull(task.lastNotifiedAt),
    recurrence: recurrenceValue(task.recurrence),
    recurrence_last_completed_at: orNull(task.recurrenceLastCompletedAt),
    created: orNull(task.createdAt),
    updated: orNull(task.updatedAt),
    completed_at: orNull(task.completedAt),
    source: task.source || 'manual',
    // Empty tags are not written: the reader would drop them anyway.
    tags: Array.isArray(task.tags)
      ? task.tags.map((tag) => String(tag ?? '')).filter((tag) => tag !== '')
      : [],
    ai: aiValue(task.ai, fileFrontmatter.ai),
  };
}

/**
 * The parsed front matter of the file a task was read from: the mapping given, or, when that is
 * empty, the task's front-matter text read again (a task may be kept without its mapping).
 */
export function fileFrontmatterOf(task: Partial<Task>, given: YamlMapping = {}): YamlMapping {
  const text = task.frontmatterText ?? '';
  return text === '' || Object.keys(given).length > 0 ? given : readFrontmatter(text);
}

/** Whether two front-matter values are the same. */
function sameValue(a: YamlValue | undefined, b: YamlValue | undefined): boolean {
  if (a === b) return true;
  if (Array.isArray(a)) {
    return Array.isArray(b) && a.length === b.length && a.every((v, i) => sameValue(v, b[i]));
  }
  if (!isPlainObject(a) || !isPlainObject(b)) return false;
  const keys = Object.keys(a);
  return (
    keys.length === Object.keys(b).length &&
    keys.every((key) => Object.hasOwn(b, key) && sameValue(a[key], b[key]))
  );
}

/**
 * What the writer would write for each key of the file as read: a key whose new value is the
 * same keeps its lines as they are. The title counts only when the front matter gives one.
 */
function fileValuesOf(fileFrontmatter: YamlMapping): YamlMapping {
  const title = cleanTitle(valueText(fileFrontmatter.title));
  const read = fieldsOf(fileFrontmatter, { ...NO_PARTS, id: valueText(fileFrontmatter.id), title });
  const values = taskFileValues(read, fileFrontmatter);
  if (title === '') delete values.title;
  return values;
}

/** The file text of a task. Throws a VaultMessageError (tooDeep) only for over-deep nesting. */
export function serializeTaskFile(task: Partial<Task>, given: YamlMapping = {}): string {
  const fileFrontmatter = fileFrontmatterOf(task, given);
  const values = taskFileValues(task, fileFrontmatter);
  let fileValues: YamlMapping | undefined;
  const unchanged = (key: string): boolean => {
    fileValues ??= fileValuesOf(fileFrontmatter);
    return Object.hasOwn(fileValues, key) && sameValue(fileValues[key], values[key]);
  };
  const frontmatter = mergeFrontmatter(
    task.frontmatterText ?? '',
    values,
    fileFrontmatter,
    unchanged,
  );
  const title = values.title as string;
  const notes = cleanNotes(String(task.notes ?? ''));
  const read = task.fileRead;
  const keepBody =
    read !== undefined &&
    read.title === title &&
    read.notes === notes &&
    !isWriterBody(read.body, title, notes);
  return `---\n${frontmatter}\n---\n${keepBody ? read.body : writerBody(title, notes)}`;
}
