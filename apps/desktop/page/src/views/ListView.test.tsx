import { doneTasks, dueSoonTasks, recurringTasks, type Task } from '@quillmark/core';
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ListView, type ListViewProps } from './ListView';
import { boardCallbacks, task } from './testing/viewFixtures';

// Wednesday 12 March 2025, 10:00 local time.
const NOW = new Date(2025, 2, 12, 10, 0);
const TODAY = '2025-03-12';

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderList(view: string, tasks: Task[], props: Partial<ListViewProps> = {}) {
  const callbacks = { ...boardCallbacks(), onReopen: vi.fn(), onOpenWeekReview: vi.fn() };
  const result = render(
    <ListView
      view={view}
      tasks={tasks}
      searching={false}
      today={TODAY}
      expandedNotes={new Set()}
      editingTaskId={null}
      {...callbacks}
      {...props}
    />,
  );
  const titles = (scope: HTMLElement = result.container) =>
    [...scope.querySelectorAll('article')].map((row) => row.getAttribute('aria-label'));
  return { ...result, callbacks, titles };
}

const doneAt = (id: string, when: Date, quadrant = 1) =>
  task({
    id,
    title: id,
    quadrant,
    completed: true,
    status: 'completed',
    completedAt: when.toISOString(),
  });

describe('ListView', () => {
  it('groups the Due list in fixed order, timed before untimed on a day', () => {
    const tasks = dueSoonTasks(
      [
        task({ id: 'later', title: 'Later', due: '2025-03-17', position: 0 }),
        task({ id: 'untimed', title: 'Untimed', due: TODAY, position: 1 }),
        task({ id: 'eight', title: 'Eight', due: TODAY, dueTime: '08:00', position: 2 }),
        task({ id: 'late', title: 'Late', due: '2025-03-01', position: 3 }),
        task({ id: 'tomorrow', title: 'Tomorrow task', due: '2025-03-13', position: 4 }),
      ],
      NOW,
    );
    const { container, titles } = renderList('due', tasks);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('Due Soon');
    const groups = [...container.querySelectorAll('section.due-bucket-group')] as HTMLElement[];
    expect(groups.map((g) => g.getAttribute('aria-label'))).toEqual([
      'Overdue',
      'Today',
      'Tomorrow',
      'Next 7 days',
    ]);
    expect(groups[1].querySelector('h3.due-bucket-heading .due-bucket-count')!.textContent).toBe(
      '2',
    );
    expect(titles(groups[1])).toEqual(['Eight', 'Untimed']);
    expect(titles()).toEqual(['Late', 'Eight', 'Untimed', 'Tomorrow task', 'Later']);
    const row = container.querySelector('article')!;
    expect(row.classList.contains('is-static')).toBe(true);
    expect(row.querySelector('.task-quadrant-tag')).not.toBeNull();
    expect(row.querySelector('.task-repeat-pill, .task-repeat-glyph')).toBeNull();
  });

  it('shows the cadence label in the Recurring list', () => {
    const tasks = recurringTasks([
      task({ id: 'r', title: 'Water plants', recurrence: { frequency: 'daily', interval: 2 } }),
    ]);
    const { container } = renderList('schedule', tasks);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('Recurring Tasks');
    const pill = container.querySelector('.task-repeat-pill')!;
    expect(pill.textContent).toBe('Every 2 days');
    expect(pill.getAttribute('title')).toBe('Every 2 days');
    expect(container.querySelector('.task-repeat-glyph')).toBeNull();
  });

  it('groups the Done list by day, counts only this week and reopens from the check', () => {
    const all = [
      doneAt('today-late', new Date(2025, 2, 12, 9, 0)),
      doneAt('yesterday', new Date(2025, 2, 11, 18, 0)),
      doneAt('last-monday', new Date(2025, 2, 3, 8, 0)),
      doneAt('last-year', new Date(2024, 11, 30, 8, 0)),
    ];
    const { container, callbacks, titles } = renderList('completed', doneTasks(all, NOW, null));
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('Done');
    expect(container.querySelector('.list-view-count')!.textContent).toBe('This week: 2 done');
    const groups = [...container.querySelectorAll('section.done-day-group')];
    expect(groups.map((g) => g.querySelector('h3.done-day-heading')!.textContent)).toEqual([
      'Today',
      'Yesterday',
      'Mon, Mar 03',
      'Dec 30, 2024',
    ]);
    expect(titles()).toEqual(['today-late', 'yesterday', 'last-monday', 'last-year']);
    const first = container.querySelector('article')!;
    expect(first.classList.contains('is-completed-view')).toBe(true);
    fireEvent.click(within(first).getByRole('button', { name: 'Mark today-late not done' }));
    expect(callbacks.onReopen).toHaveBeenCalledWith(expect.objectContaining({ id: 'today-late' }));
    expect(callbacks.onComplete).not.toHaveBeenCalled();
    fireEvent.keyDown(first, { key: 'F2' });
    expect(callbacks.onRequestEdit).not.toHaveBeenCalled();
    const review = screen.getByRole('button', { name: 'Open week in review' });
    expect(review.className).toBe('week-review-open');
    expect(review.textContent).toBe('Week in Review');
    fireEvent.click(review);
    expect(callbacks.onOpenWeekReview).toHaveBeenCalledTimes(1);
  });

  it('puts a completion time that names no day under Earlier', () => {
    const odd = task({
      id: 'odd',
      title: 'odd',
      completed: true,
      status: 'completed',
      completedAt: 'whenever',
    });
    const { container } = renderList('completed', [odd]);
    expect(container.querySelector('.done-day-heading')!.textContent).toBe('Earlier');
  });

  it.each([
    ['due', false, 'Nothing is due in the next seven days.'],
    ['schedule', false, 'No recurring tasks yet.'],
    ['completed', false, 'No completed tasks yet.'],
    ['other', false, 'No tasks here yet.'],
    ['due', true, 'No tasks match your search.'],
    ['schedule', true, 'No tasks match your search.'],
    ['completed', true, 'No tasks match your search.'],
  ])('an empty %s list (searching: %s) says %j', (view, searching, text) => {
    const { container } = renderList(view, [], { searching });
    expect(container.querySelector('p.empty-state')!.textContent).toBe(text);
  });

  it('calls any other view a list of tasks', () => {
    renderList('other', []);
    expect(screen.getByRole('heading', { level: 2 }).textContent).toBe('Tasks');
  });

  it('renders a long Done list in part: the groups near the view, the rest as gaps', () => {
    // 400 tasks, four a day, newest first.
    const tasks = Array.from({ length: 400 }, (_, i) =>
      doneAt(
        `d${i}`,
        new Date(NOW.valueOf() - 3_600_000 - Math.floor(i / 4) * 86_400_000 - (i % 4) * 60_000),
      ),
    );
    const { container, titles } = renderList('completed', doneTasks(tasks, NOW.valueOf(), null));
    const shown = titles();
    expect(shown.length).toBeGreaterThan(10);
    expect(shown.length).toBeLessThan(80);
    expect(shown.slice(0, 5)).toEqual(['d0', 'd1', 'd2', 'd3', 'd4']);
    expect(container.querySelectorAll('.done-day-group').length).toBeLessThan(25);
    const stack = container.querySelector('.list-scroll > .task-stack')!;
    expect(stack.lastElementChild!.className).toBe('task-row-gap');
    expect(container.querySelector('.done-day-heading')!.textContent).toBe('Today');
  });
});
