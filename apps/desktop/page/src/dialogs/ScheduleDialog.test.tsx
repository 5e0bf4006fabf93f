import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ScheduleDialog } from './ScheduleDialog';
import type { ScheduleTask } from './scheduleForm';

afterEach(cleanup);

const NOW = () => new Date(2026, 2, 14, 9, 5, 40);

function task(patch: Partial<ScheduleTask & { title: string }> = {}) {
  return {
    title: 'Water plants',
    due: '',
    dueTime: '',
    reminderEnabled: false,
    reminderAt: '',
    scheduledStart: '',
    snoozedUntil: '',
    lastNotifiedAt: '',
    recurrence: null,
    ...patch,
  };
}

const box = (name: string) => screen.getByRole('checkbox', { name }) as HTMLInputElement;
const field = (name: string) => screen.getByLabelText(name) as HTMLInputElement;
const save = () => fireEvent.click(screen.getByRole('button', { name: 'Save' }));

describe('ScheduleDialog', () => {
  it('lays out three named sections and starts on the Due date box', async () => {
    render(
      <ScheduleDialog task={task({ title: '' })} onSave={vi.fn()} onClose={vi.fn()} now={NOW} />,
    );
    expect(screen.getByRole('dialog', { name: 'Date & Reminder' }).className).toContain(
      'modal-card-wide',
    );
    expect(screen.getByText('Task').className).toBe('dialog-subtitle');
    expect(screen.getAllByRole('heading', { level: 3 }).map((h) => h.textContent)).toEqual([
      'Due date',
      'Reminder',
      'Repeat',
    ]);
    expect(screen.getByRole('region', { name: 'Repeat' })).toBeTruthy();
    await waitFor(() => expect(document.activeElement).toBe(box('Due date')));
    expect(box('Remind me at the due time').disabled).toBe(true);
    expect(
      screen.getByText('Give the task a due date and a due time to remind at it.').className,
    ).toBe('schedule-hint');
    expect(field('Repeat interval').disabled).toBe(true);
    expect(document.querySelector('.schedule-interval-unit')!.textContent).toBe('');
  });

  it.each([
    ['Due date', 'Due date value', '.date-field', '2026-03-14', 'No date'],
    ['Due time', 'Due time value', '.time-field', '09:05', 'No time'],
  ])(
    'shows the proposed %s as empty until its box is ticked',
    (boxName, fieldName, wrapperClass, proposed, emptyText) => {
      render(<ScheduleDialog task={task()} onSave={vi.fn()} onClose={vi.fn()} now={NOW} />);
      const wrapper = () => field(fieldName).closest(wrapperClass) as HTMLElement;
      expect(field(fieldName).value).toBe(proposed);
      expect(wrapper().getAttribute('data-empty')).toBe('true');
      expect(wrapper().textContent).toBe(emptyText);
      fireEvent.click(box(boxName));
      expect(wrapper().hasAttribute('data-empty')).toBe(false);
    },
  );

  it('typing a due time ticks both boxes and sets the reminder to follow it', () => {
    const onSave = vi.fn();
    render(<ScheduleDialog task={task()} onSave={onSave} onClose={vi.fn()} now={NOW} />);
    fireEvent.change(field('Due time value'), { target: { value: '17:45' } });
    expect(box('Due date').checked).toBe(true);
    expect(box('Due time').checked).toBe(true);
    expect(box('Remind me at the due time').checked).toBe(true);
    expect(box('Reminder').checked).toBe(true);
    expect(field('Reminder time').value).toBe('2026-03-14T17:45');
    expect(field('Reminder time').disabled).toBe(true);
    save();
    expect(onSave).toHaveBeenCalledWith({
      due: '2026-03-14',
      dueTime: '17:45',
      reminderEnabled: true,
      reminderAt: new Date(2026, 2, 14, 17, 45).toISOString(),
      snoozedUntil: '',
      lastNotifiedAt: '',
      recurrence: null,
    });
  });

  it('refuses a ticked due date or time that is not real, with a clear message', async () => {
    const onSave = vi.fn();
    render(
      <ScheduleDialog
        task={task({ due: '2026-02-30', dueTime: '25:00' })}
        onSave={onSave}
        onClose={vi.fn()}
        now={NOW}
      />,
    );
    save();
    expect(onSave).not.toHaveBeenCalled();
    expect(screen.getByRole('alert').textContent).toBe(
      'Enter the due date as a calendar date (YYYY-MM-DD), or untick Due date. ' +
        'Enter the due time as hours and minutes (HH:MM, 00:00 to 23:59), or untick Due time.',
    );
    expect(field('Due date value').getAttribute('aria-invalid')).toBe('true');
    fireEvent.click(box('Due time'));
    fireEvent.change(field('Due date value'), { target: { value: '2026-03-02' } });
    expect(screen.queryByRole('alert')).toBeNull();
    save();
    expect(onSave).toHaveBeenCalledWith(
      expect.objectContaining({ due: '2026-03-02', dueTime: '' }),
    );
  });

  it('repeats with a limited interval and its unit, and rewrites the field on leaving it', async () => {
    const onSave = vi.fn();
    render(<ScheduleDialog task={task()} onSave={onSave} onClose={vi.fn()} now={NOW} />);
    const frequency = screen.getByRole('button', { name: 'Repeat frequency' });
    expect(frequency.textContent).toBe('No repeat');
    fireEvent.click(frequency);
    fireEvent.click(screen.getByRole('option', { name: 'Weekly' }));
    expect(frequency.textContent).toBe('Weekly');
    const interval = field('Repeat interval');
    expect(interval.disabled).toBe(false);
    const unit = document.querySelector('.schedule-interval-unit')!;
    expect(unit.textContent).toBe('week');
    fireEvent.change(interval, { target: { value: '150' } });
    expect(interval.value).toBe('150');
    expect(unit.textContent).toBe('weeks');
    fireEvent.blur(interval);
    expect(interval.value).toBe('99');
    fireEvent.change(interval, { target: { value: '0' } });
    save();
    expect(onSave).toHaveBeenCalledWith(
      expect.objectContaining({ recurrence: { frequency: 'weekly', interval: 1 } }),
    );
  });

  it('Escape in the open frequency list closes only the list', async () => {
    const user = userEvent.setup();
    const onClose = vi.fn();
    render(<ScheduleDialog task={task()} onSave={vi.fn()} onClose={onClose} now={NOW} />);
    await waitFor(() => expect(document.activeElement).toBe(box('Due date')));
    screen.getByRole('button', { name: 'Repeat frequency' }).focus();
    await user.keyboard('{ArrowDown}');
    await waitFor(() =>
      expect(document.activeElement).toBe(screen.getByRole('option', { name: 'Daily' })),
    );
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
    await user.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('Clear hands over an empty schedule', () => {
    const onSave = vi.fn();
    render(
      <ScheduleDialog
        task={task({ due: '2026-04-01', recurrence: { frequency: 'daily', interval: 2 } })}
        onSave={onSave}
        onClose={vi.fn()}
        now={NOW}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Clear' }));
    expect(onSave).toHaveBeenCalledWith({
      due: '',
      dueTime: '',
      reminderAt: '',
      snoozedUntil: '',
      lastNotifiedAt: '',
      reminderEnabled: false,
      recurrence: null,
    });
  });
});
