import { useEffect } from 'react';
import { isDesktopApp, listen } from '../bridge/bridge';
import { blurFocused } from './blurFocused';
import { quitApp } from './shellCommands';
import { useStableCallback } from '../shared/useStableCallback';

export const QUIT_SETTLE_LIMIT_MS = 2500;

// The quit function of Ctrl+Q, the settings' Quit button and the tray's quit event: pending
// saves get at most limitMs, then the back end ends the process.
export function useQuitHandler(
  settle: (limitMs: number) => Promise<unknown>,
  limitMs: number = QUIT_SETTLE_LIMIT_MS,
): () => Promise<void> {
  const quit = useStableCallback(async () => {
    if (!isDesktopApp()) return;
    blurFocused();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const limit = new Promise<void>((resolve) => {
      timer = setTimeout(resolve, limitMs);
    });
    try {
      await Promise.race([Promise.resolve(settle(limitMs)).catch(() => undefined), limit]);
    } finally {
      clearTimeout(timer);
    }
    await quitApp().catch(() => undefined);
  });

  useEffect(() => {
    if (!isDesktopApp()) return undefined;
    let active = true;
    let unlisten: (() => void) | null = null;
    listen('app-quit-requested', () => void quit())
      .then((stop) => {
        if (active) unlisten = stop;
        else stop();
      })
      .catch(() => undefined);
    return () => {
      active = false;
      unlisten?.();
    };
  }, [quit]);

  return quit;
}
