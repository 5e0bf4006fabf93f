// Names of the files a store sets aside: conflict copies beside a task file, trash files.

const suffixOf = (attempt: number): string => (attempt <= 1 ? '' : `-${attempt}`);

/**
 * The conflict-copy name of `name` for one try (1, 2, ...): "{stem}.conflict-{ms}{suffix}.{ext}",
 * split at the last "." unless it is the first character (then the extension is "md").
 */
export function conflictCopyCandidate(name: string, ms: number, attempt: number): string {
  const dot = name.lastIndexOf('.');
  const stem = dot > 0 ? name.slice(0, dot) : name;
  const extension = dot > 0 ? name.slice(dot + 1) : 'md';
  return `${stem}.conflict-${ms}${suffixOf(attempt)}.${extension}`;
}

/** The trash name of `name` for one try (1, 2, ...): "{stem}--deleted-{stamp}{suffix}.md". */
export function trashCandidate(name: string, stamp: number, attempt: number): string {
  const stem = name.endsWith('.md') ? name.slice(0, -3) : name;
  return `${stem}--deleted-${stamp}${suffixOf(attempt)}.md`;
}
