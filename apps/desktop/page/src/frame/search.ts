import { foldText, type Task } from '@quillmark/core';

// The search box's query as it is compared: folded, trimmed.
export function normalizeSearchQuery(query: unknown): string {
  return foldText(typeof query === 'string' ? query.trim() : '').trim();
}

interface FoldedTask {
  title: unknown;
  notes: unknown;
  tags: unknown;
  foldedTitle: string;
  foldedNotes: string;
  foldedTags: string[];
}

// Folded texts of each task object, kept while its title, notes and tags are the same values,
// so a keystroke folds only the query and not every task of the folder again.
const folded = new WeakMap<object, FoldedTask>();

function foldedOf(task: Partial<Task>): FoldedTask {
  const known = folded.get(task);
  if (
    known &&
    known.title === task.title &&
    known.notes === task.notes &&
    known.tags === task.tags
  ) {
    return known;
  }
  const tags = Array.isArray(task.tags) ? task.tags : [];
  const entry: FoldedTask = {
    title: task.title,
    notes: task.notes,
    tags: task.tags,
    foldedTitle: foldText(task.title),
    foldedNotes: foldText(task.notes),
    foldedTags: tags.map((tag) => foldText(tag)),
  };
  folded.set(task, entry);
  return entry;
}

function matchesNormalized(task: Partial<Task>, wanted: string): boolean {
  if (wanted === '') return true;
  const texts = foldedOf(task);
  if (wanted.startsWith('#')) {
    const rest = wanted.slice(1).trim();
    if (rest === '') return texts.foldedTags.length > 0;
    return texts.foldedTags.some((tag) => tag.startsWith(rest));
  }
  return texts.foldedTitle.includes(wanted) || texts.foldedNotes.includes(wanted);
}

// "#" alone matches tagged tasks, "#wo" a tag beginning with "wo"; other text the title or notes.
export function matchesSearch(task: Partial<Task>, query: unknown): boolean {
  return matchesNormalized(task, normalizeSearchQuery(query));
}

export function filterBySearch<T extends Partial<Task>>(tasks: readonly T[], query: unknown): T[] {
  const wanted = normalizeSearchQuery(query);
  if (wanted === '') return [...tasks];
  return tasks.filter((task) => matchesNormalized(task, wanted));
}
