import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CompletionToast } from './CompletionToast';
import { COMPLETION_TOAST_MS, useCompletionToast } from './useCompletionToast';

let show: (nextDue: string) => void = () => undefined;
function Probe() {
  const { completionToast, showCompletionToast } = useCompletionToast();
  show = showCompletionToast;
  return completionToast ? <CompletionToast nextDue={completionToast.nextDue} /> : null;
}

describe('completion toast', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('shows the next due date and goes 6,500 ms after its last setting', () => {
    render(<Probe />);
    act(() => show('2026-03-09'));
    expect(screen.getByRole('status').textContent).toBe('Repeats — next Mar 09');
    act(() => void vi.advanceTimersByTime(COMPLETION_TOAST_MS - 100));
    act(() => show('2026-03-10'));
    act(() => void vi.advanceTimersByTime(COMPLETION_TOAST_MS - 1));
    expect(screen.getByRole('status').textContent).toBe('Repeats — next Mar 10');
    act(() => void vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status')).toBeNull();
  });
});
