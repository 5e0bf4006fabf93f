import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ReminderToastNotice } from './ReminderToastNotice';

function renderToast(taskId: string, nativeShown: boolean) {
  const handlers = { onOpen: vi.fn(), onSnooze: vi.fn(), onDismiss: vi.fn() };
  render(<ReminderToastNotice toast={{ title: 'Call Sam', nativeShown, taskId }} {...handlers} />);
  return handlers;
}

afterEach(cleanup);

describe('ReminderToastNotice', () => {
  it('offers Open, the snooze options and Dismiss for one task', () => {
    const handlers = renderToast('t1', true);
    const toast = screen.getByRole('status');
    expect(toast.className).toBe('reminder-toast');
    expect(toast.getAttribute('aria-live')).toBe('polite');
    expect(toast.textContent).toContain('ReminderCall SamSystem notification sent');
    expect(screen.getAllByRole('button').map((b) => b.textContent)).toEqual([
      'Open',
      '10 min',
      '1 hour',
      'Tomorrow 9:00',
      'Dismiss',
    ]);
    fireEvent.click(screen.getByText('Open'));
    fireEvent.click(screen.getByText('Tomorrow 9:00'));
    fireEvent.click(screen.getByText('Dismiss'));
    expect(handlers.onOpen).toHaveBeenCalledWith('t1');
    expect(handlers.onSnooze).toHaveBeenCalledWith('tomorrow-9');
    expect(handlers.onDismiss).toHaveBeenCalledTimes(1);
  });

  it('has no actions for a summary and notes an in-app delivery', () => {
    renderToast('', false);
    expect(screen.queryAllByRole('button')).toEqual([]);
    expect(screen.getByRole('status').textContent).toContain('In-app notification');
  });
});
