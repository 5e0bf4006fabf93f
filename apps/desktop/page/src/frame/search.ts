import { foldText, type Task } from '@quillmark/core';

// The search box's query as it is compared: folded, trimmed.
export function normalizeSearchQuery(query: unknown): string {
  return foldText(typeof query === 'string' ? query.trim() : '').trim();
}

// "#" alone matches tagged tasks, "#wo" a tag beginning with "wo"; other text the title or notes.
export function matchesSearch(task: Partial<Task>, query: unknown): boolean {
  const wanted = normalizeSearchQuery(query);
  if (wanted === '') return true;
  if (wanted.startsWith('#')) {
    const rest = wanted.slice(1).trim();
    const tags = Array.isArray(task.tags) ? task.tags : [];
    if (rest === '') return tags.length > 0;
    return tags.some((tag) => foldText(tag).startsWith(rest));
  }
  return foldText(task.title).includes(wanted) || foldText(task.notes).includes(wanted);
}

export function filterBySearch<T extends Partial<Task>>(tasks: readonly T[], query: unknown): T[] {
  const wanted = normalizeSearchQuery(query);
  if (wanted === '') return [...tasks];
  return tasks.filter((task) => matchesSearch(task, wanted));
}
