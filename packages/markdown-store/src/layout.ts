// Where things live inside a task folder and what every task file is called.
import type { ClockLike, Task } from '@quillmark/core';
import { isDateText, localDate, nowMs, textOf } from '@quillmark/core';

export const VAULT_LAYOUT = {
  tasks: 'Tasks',
  active: 'Tasks/active',
  completed: 'Tasks/completed',
  archive: 'Archive',
  metadata: '.quillmark',
  trash: '.quillmark/trash',
  matrices: '.quillmark/matrices.json',
} as const;

/** A task file: under Tasks or Archive, ends in ".md", not hidden, not a conflict copy. */
export function isTaskFilePath(path: string): boolean {
  const key = path.replace(/\\/g, '/').replace(/^\.\//, '');
  const name = key.slice(key.lastIndexOf('/') + 1);
  const underTasks =
    key.startsWith(`${VAULT_LAYOUT.tasks}/`) || key.startsWith(`${VAULT_LAYOUT.archive}/`);
  return (
    underTasks && name.endsWith('.md') && !name.startsWith('.') && !name.includes('.conflict-')
  );
}

const SLUG_MAX = 60;

export function fileSlug(title: unknown): string {
  const slug = (textOf(title) || 'task')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^-/, '')
    .replace(/-$/, '')
    .slice(0, SLUG_MAX);
  return slug || 'task';
}

/** FNV-1a over UTF-16 code units, as an unsigned 32-bit number. */
function fnv1a16(text: string): number {
  let hash = 2166136261;
  for (let i = 0; i < text.length; i += 1) {
    hash = Math.imul((hash ^ text.charCodeAt(i)) >>> 0, 16777619) >>> 0;
  }
  return hash;
}

export function taskIdPart(id: unknown): string {
  const text = textOf(id) || 'task';
  const cleaned = text.replace(/[^A-Za-z0-9_-]+/g, '-').replace(/^-+|-+$/g, '');
  if (cleaned !== '' && cleaned === text) return text.slice(0, 8);
  return 'h' + fnv1a16(text).toString(36).padStart(7, '0');
}

/** The YYYY-MM-DD a time stamp was written with, else the fallback. */
export function creationDate(value: unknown, fallback: string): string {
  const text = textOf(value);
  if (/^\d{4}-\d{2}-\d{2}(T|$)/.test(text) && isDateText(text.slice(0, 10)))
    return text.slice(0, 10);
  return fallback;
}

/** The vault-relative path a task is saved at. */
export function canonicalTaskPath(task: Partial<Task>, clock?: ClockLike): string {
  const today = localDate(nowMs(clock));
  const date = creationDate(task.createdAt, today);
  const name = `${date}-${fileSlug(task.title)}--${taskIdPart(task.id)}.md`;
  let folder: string;
  if (task.status === 'archived') {
    folder = VAULT_LAYOUT.archive;
  } else if (task.completed || task.status === 'completed') {
    folder = `${VAULT_LAYOUT.completed}/${creationDate(task.completedAt, date).slice(0, 7)}`;
  } else {
    folder = VAULT_LAYOUT.active;
  }
  return `${folder}/${name}`;
}

const folderAndName = (path: string): [string, string] => {
  const slash = path.lastIndexOf('/');
  return [path.slice(0, slash), path.slice(slash + 1)];
};

/**
 * Where a save puts a task: its canonical path, except that a task file the writer did not name
 * keeps its name while the title (and all else the name is made of) is as read, and its folder
 * while the status is. A conflict copy or a trash file is saved at the task's own path.
 */
export function taskSavePath(task: Partial<Task>, clock?: ClockLike): string {
  const canonical = canonicalTaskPath(task, clock);
  const read = task.fileRead;
  if (!read || task.path !== read.path || !isTaskFilePath(read.path)) return canonical;
  const readCanonical = canonicalTaskPath(read, clock);
  const [folder, name] = folderAndName(canonical);
  const [readFolder, readName] = folderAndName(readCanonical);
  const [fileFolder, fileName] = folderAndName(read.path);
  return `${folder === readFolder ? fileFolder : folder}/${name === readName ? fileName : name}`;
}

export function vaultPathKey(path: unknown): string {
  return textOf(path).replace(/\\/g, '/').replace(/^\.\//, '').toLowerCase();
}

export function samePath(a: unknown, b: unknown): boolean {
  return vaultPathKey(a) === vaultPathKey(b);
}
