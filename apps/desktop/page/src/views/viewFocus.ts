// Where keyboard focus goes when the element that held it changed or went away: back to the
// task's row (or the control used on it), to a neighbouring row, or to the shown view.

const HOME = '[data-focus-home]';
const ROW = '[data-task-id]';

/** True when no control holds the focus: the page itself, an element gone from it, or a disabled one. */
export function focusIsLost(doc: Document = document): boolean {
  const active = doc.activeElement;
  if (!active || active === doc.body || active === doc.documentElement) return true;
  if (!active.isConnected) return true;
  return active.matches(':disabled');
}

/** The row of a task inside a scope. */
export function rowOfTask(scope: ParentNode | null, taskId: string): HTMLElement | null {
  if (!scope) return null;
  for (const row of scope.querySelectorAll<HTMLElement>(ROW)) {
    if (row.getAttribute('data-task-id') === taskId) return row;
  }
  return null;
}

/**
 * Where focus rests in the shown view: its first row; without rows, the start control of the last
 * home (the empty-matrix guide over the board), else that home itself.
 */
export function viewHome(doc: Document = document): HTMLElement | null {
  const homes = Array.from(doc.querySelectorAll<HTMLElement>(HOME));
  for (const home of homes) {
    const row = home.querySelector<HTMLElement>(ROW);
    if (row) return row;
  }
  const last = homes[homes.length - 1];
  if (!last) return null;
  return last.querySelector<HTMLElement>('[data-focus-start]') ?? last;
}

/** Focuses the first usable candidate; true when one took the focus. */
export function focusFirst(candidates: readonly (HTMLElement | null | undefined)[]): boolean {
  for (const candidate of candidates) {
    if (!candidate || !candidate.isConnected || candidate.matches(':disabled')) continue;
    candidate.focus();
    if (candidate.ownerDocument.activeElement === candidate) return true;
  }
  return false;
}

/** Moves a lost focus to the rows of these tasks, in order, else to the shown view. */
export function focusTasksOrHome(taskIds: readonly string[], doc: Document = document): void {
  if (!focusIsLost(doc)) return;
  focusFirst([...taskIds.map((id) => rowOfTask(doc, id)), viewHome(doc)]);
}

function siblingRow(row: Element, forward: boolean): HTMLElement | null {
  const rows = Array.from(
    (row.closest('.task-stack') ?? row.parentElement)?.querySelectorAll<HTMLElement>(ROW) ?? [],
  );
  const at = rows.indexOf(row as HTMLElement);
  if (at < 0) return null;
  return rows[forward ? at + 1 : at - 1] ?? null;
}

/**
 * Notes a row's place before an action that may change or remove it. The answer, called once the
 * action is done, moves a lost focus to the control used on the row (when it is still there),
 * else the row, else the next or the previous row of the same list, else the shown view.
 */
export function keepRowFocus(row: HTMLElement | null, control: string): () => void {
  if (!row) return () => {};
  const taskId = row.getAttribute('data-task-id') ?? '';
  const doc = row.ownerDocument;
  const next = siblingRow(row, true);
  const previous = siblingRow(row, false);
  return () => {
    if (!focusIsLost(doc)) return;
    const now = rowOfTask(doc, taskId);
    focusFirst([now?.querySelector<HTMLElement>(control), now, next, previous, viewHome(doc)]);
  };
}
