import { doneTasks, parseQuadrant, type Task } from '@quillmark/core';
import { memo, useMemo, useRef } from 'react';
import { useTranslator } from '../texts';
import type { TaskRowCallbacks } from './boardTypes';
import { doneGroups, dueGroups, type TaskGroup } from './listGroups';
import { RowGap } from './RowGap';
import {
  WINDOW_FROM_ROWS,
  groupPieces,
  rowSegments,
  visibleRange,
  type RowSegment,
  type RowView,
} from './rowWindow';
import { TaskRow } from './TaskRow';
import { useFocusedRow } from './useFocusedRow';
import { useRowWindow } from './useRowWindow';

export type ListViewId = 'due' | 'schedule' | 'completed';

export interface ListViewProps extends TaskRowCallbacks {
  view: ListViewId | string;
  /** The view's tasks from the task model's selection, already filtered by the search. */
  tasks: readonly Task[];
  searching: boolean;
  today: string;
  expandedNotes: ReadonlySet<string>;
  editingTaskId: string | null;
  onReopen: (task: Task) => unknown;
  onOpenWeekReview: () => void;
}

// Every row of a list too short to window.
const ALL_ROWS: RowView = { scrollTop: 0, viewportHeight: Infinity, rowHeight: 0 };

const TITLE_KEYS: Record<string, string> = {
  due: 'list.dueTitle',
  schedule: 'list.recurringTitle',
  completed: 'list.doneTitle',
};
const EMPTY_KEYS: Record<string, string> = {
  due: 'list.emptyDue',
  schedule: 'list.emptyRecurring',
  completed: 'list.emptyDone',
};

// The Due, Recurring and Done lists of the shown matrix.
export const ListView = memo(function ListView({
  view,
  tasks,
  searching,
  today,
  expandedNotes,
  editingTaskId,
  onReopen,
  onOpenWeekReview,
  onComplete,
  ...callbacks
}: ListViewProps) {
  const translator = useTranslator();
  const { t } = translator;
  const completed = view === 'completed';

  const scroll = useRef<HTMLDivElement>(null);
  const windowed = tasks.length >= WINDOW_FROM_ROWS;
  const scrolled = useRowWindow(scroll, windowed);
  const [focusedTaskId, onStackFocus] = useFocusedRow();
  const groups = useMemo(() => {
    if (view === 'due') return dueGroups(tasks as (Task & { dueBucket?: string })[], translator);
    if (completed) return doneGroups(tasks, today, translator);
    return null;
  }, [tasks, view, completed, today, translator]);

  const row = (task: Task, index: number) => (
    <TaskRow
      key={task.id}
      task={task}
      quadrant={parseQuadrant(task.quadrant)}
      editing={editingTaskId === task.id}
      notesOpen={expandedNotes.has(task.id)}
      today={today}
      dragEnabled={false}
      completedView={completed}
      quadrantTag
      repeatIndicator={view === 'schedule' ? 'label' : null}
      rowIndex={windowed ? index : undefined}
      onComplete={completed ? onReopen : onComplete}
      {...callbacks}
    />
  );
  const gap = (key: string, rows: number) => (
    <RowGap key={key} rows={rows} rowHeight={scrolled.rowHeight} />
  );
  const rowsOf = (members: readonly Task[], segments: RowSegment[], first: number) =>
    segments.flatMap((segment, at) =>
      segment.kind === 'gap'
        ? [gap(`gap-${first}-${at}`, segment.rows)]
        : members
            .slice(segment.from, segment.to)
            .map((task, offset) => row(task, first + segment.from + offset)),
    );
  const pinnedIds = [focusedTaskId, editingTaskId];

  let content;
  if (tasks.length === 0) {
    content = (
      <p className="empty-state">
        {t(searching ? 'list.noMatches' : (EMPTY_KEYS[view] ?? 'list.empty'))}
      </p>
    );
  } else if (groups) {
    const sizes = groups.map((group) => group.tasks.length);
    const firsts: number[] = [];
    sizes.reduce((at, size) => (firsts.push(at), at + size + 1), 0);
    const pinned = windowed
      ? pinnedIds.flatMap((id) => {
          if (!id) return [];
          const g = groups.findIndex((group) => group.tasks.some((task) => task.id === id));
          return g < 0 ? [] : [firsts[g] + 1 + groups[g].tasks.findIndex((task) => task.id === id)];
        })
      : [];
    content = groupPieces(sizes, windowed ? scrolled : ALL_ROWS, pinned).map((piece, at) => {
      if (piece.kind === 'gap') return gap(`groups-${at}`, piece.rows);
      const { key, label, tasks: members } = groups[piece.group];
      const kind = view === 'due' ? 'due-bucket' : 'done-day';
      return (
        <section key={key} className={`${kind}-group`} aria-label={label}>
          <h3 className={`${kind}-heading`}>
            {label}
            {kind === 'due-bucket' && <span className="due-bucket-count">{members.length}</span>}
          </h3>
          {rowsOf(members, piece.rows, firsts[piece.group] + 1)}
        </section>
      );
    });
  } else {
    const pinned = windowed
      ? pinnedIds.map((id) => (id ? tasks.findIndex((task) => task.id === id) : -1))
      : [];
    content = rowsOf(
      tasks,
      rowSegments(tasks.length, visibleRange(tasks.length, scrolled), pinned),
      0,
    );
  }

  return (
    <section className="list-view" data-focus-home tabIndex={-1}>
      <header className="list-view-header">
        <h2>{t(TITLE_KEYS[view] ?? 'list.tasksTitle')}</h2>
        {completed && (
          <>
            <span className="list-view-count">
              {t('list.doneThisWeek', { count: doneTasks(tasks, Date.now(), 7).length })}
            </span>
            <button
              type="button"
              className="week-review-open"
              aria-label={t('weekReview.open')}
              onClick={onOpenWeekReview}
            >
              {t('weekReview.title')}
            </button>
          </>
        )}
      </header>
      <div className="list-scroll" ref={scroll}>
        <div className="task-stack" onFocus={onStackFocus}>
          {content}
        </div>
      </div>
    </section>
  );
});
