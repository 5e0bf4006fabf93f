import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createWatchDebouncer, isRecentChange } from './watchDebouncer';

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(0);
});
afterEach(() => {
  vi.useRealTimers();
});

function setup() {
  let lastChangeAt = -10_000;
  const onExternalChange = vi.fn();
  const debouncer = createWatchDebouncer({
    debounceMs: 700,
    recentlyMutated: () => isRecentChange(lastChangeAt, Date.now()),
    onExternalChange,
  });
  return { debouncer, onExternalChange, ownChange: () => (lastChangeAt = Date.now()) };
}

describe('watch debounce', () => {
  it('fires once, 700 ms after the last event of a burst', () => {
    const { debouncer, onExternalChange } = setup();
    debouncer.notify();
    vi.advanceTimersByTime(500);
    debouncer.notify();
    vi.advanceTimersByTime(699);
    expect(onExternalChange).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(onExternalChange).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(5000);
    expect(onExternalChange).toHaveBeenCalledTimes(1);
  });

  it('holds an echo of an own save until 1,500 ms have passed since the save', () => {
    const { debouncer, onExternalChange, ownChange } = setup();
    ownChange(); // t = 0
    vi.advanceTimersByTime(100);
    debouncer.notify(); // echo at t = 100
    vi.advanceTimersByTime(700); // t = 800: still within the echo window, timer restarts
    expect(onExternalChange).not.toHaveBeenCalled();
    vi.advanceTimersByTime(700); // t = 1500: window over
    expect(onExternalChange).toHaveBeenCalledTimes(1);
  });

  it('keeps waiting while own changes go on', () => {
    const { debouncer, onExternalChange, ownChange } = setup();
    debouncer.notify();
    for (let i = 0; i < 5; i += 1) {
      vi.advanceTimersByTime(600);
      ownChange();
    }
    expect(onExternalChange).not.toHaveBeenCalled();
    // Last own change at 3000; the timer checks at 3500, 4200 (still recent) and 4900.
    vi.advanceTimersByTime(1200);
    expect(onExternalChange).not.toHaveBeenCalled();
    vi.advanceTimersByTime(700);
    expect(onExternalChange).toHaveBeenCalledTimes(1);
  });

  it('does nothing after disposal', () => {
    const { debouncer, onExternalChange } = setup();
    debouncer.notify();
    debouncer.dispose();
    debouncer.notify();
    vi.advanceTimersByTime(5000);
    expect(onExternalChange).not.toHaveBeenCalled();
  });
});
