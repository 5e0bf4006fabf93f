import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { LiveAnnouncer } from './LiveAnnouncer';
import { useAnnouncer } from './useAnnouncer';

let announce: (text?: unknown) => void = () => undefined;
function Probe() {
  const state = useAnnouncer();
  announce = state.announce;
  return <LiveAnnouncer message={state.message} />;
}

describe('useAnnouncer', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    cleanup();
    vi.useRealTimers();
  });

  it('empties the region at once and shows the text 50 ms later, also when repeated', () => {
    render(<Probe />);
    const region = screen.getByTestId('live-announcer');
    expect(region.getAttribute('aria-live')).toBe('polite');
    expect(region.getAttribute('aria-atomic')).toBe('true');
    act(() => announce('Completed “A”.'));
    act(() => void vi.advanceTimersByTime(50));
    expect(region.textContent).toBe('Completed “A”.');
    act(() => announce('Completed “A”.'));
    expect(region.textContent).toBe('');
    act(() => void vi.advanceTimersByTime(49));
    expect(region.textContent).toBe('');
    act(() => void vi.advanceTimersByTime(1));
    expect(region.textContent).toBe('Completed “A”.');
  });

  it('drops a pending text for a newer one; a missing text becomes empty', () => {
    render(<Probe />);
    act(() => announce('first'));
    act(() => announce(undefined));
    act(() => void vi.advanceTimersByTime(100));
    expect(screen.getByTestId('live-announcer').textContent).toBe('');
  });
});
