// Collapses a burst of change notices into one call, and holds it back while own writes echo.
export interface WatchDebouncer {
  notify(): void;
  dispose(): void;
}

export interface WatchDebouncerOptions {
  debounceMs: number;
  recentlyMutated: () => boolean;
  onExternalChange: () => void;
}

export function createWatchDebouncer(options: WatchDebouncerOptions): WatchDebouncer {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let disposed = false;

  const arm = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = setTimeout(fire, options.debounceMs);
  };

  function fire() {
    timer = undefined;
    if (disposed) return;
    if (options.recentlyMutated()) {
      arm();
      return;
    }
    options.onExternalChange();
  }

  return {
    notify() {
      if (!disposed) arm();
    },
    dispose() {
      disposed = true;
      if (timer !== undefined) clearTimeout(timer);
      timer = undefined;
    },
  };
}

export const ECHO_WINDOW_MS = 1500;

export function isRecentChange(lastChangeAt: number, now: number): boolean {
  return now - lastChangeAt < ECHO_WINDOW_MS;
}
