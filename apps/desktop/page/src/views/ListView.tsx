import { doneTasks, parseQuadrant, type Task } from '@quillmark/core';
import { memo } from 'react';
import { useTranslator } from '../texts';
import type { TaskRowCallbacks } from './boardTypes';
import { doneGroups, dueGroups, type TaskGroup } from './listGroups';
import { TaskRow } from './TaskRow';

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

  const row = (task: Task) => (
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
      onComplete={completed ? onReopen : onComplete}
      {...callbacks}
    />
  );

  const group = (
    kind: 'due-bucket' | 'done-day',
    { key, label, tasks: members }: TaskGroup<Task>,
  ) => (
    <section key={key} className={`${kind}-group`} aria-label={label}>
      <h3 className={`${kind}-heading`}>
        {label}
        {kind === 'due-bucket' && <span className="due-bucket-count">{members.length}</span>}
      </h3>
      {members.map(row)}
    </section>
  );

  let content;
  if (tasks.length === 0) {
    content = (
      <p className="empty-state">
        {t(searching ? 'list.noMatches' : (EMPTY_KEYS[view] ?? 'list.empty'))}
      </p>
    );
  } else if (view === 'due') {
    content = dueGroups(tasks as (Task & { dueBucket?: string })[], translator).map((g) =>
      group('due-bucket', g),
    );
  } else if (completed) {
    content = doneGroups(tasks, today, translator).map((g) => group('done-day', g));
  } else {
    content = tasks.map(row);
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
      <div className="list-scroll">
        <div className="task-stack">{content}</div>
      </div>
    </section>
  );
});
