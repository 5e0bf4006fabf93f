import { useEffect } from 'react';
import { isDesktopApp, listen } from '../bridge/bridge';
import { consumeQuickAddRequest } from './shellCommands';
import { useStableCallback } from '../shared/useStableCallback';

// Serves the back end's Quick Add requests: the event, and a pending flag read on mount and on
// every window focus (a request made while the page was not listening is served once).
export function useQuickAddRequests(onRequest: () => void): void {
  const request = useStableCallback(onRequest);

  useEffect(() => {
    if (!isDesktopApp()) return undefined;
    let active = true;
    let unlisten: (() => void) | null = null;
    const consumeAndOpen = () => {
      void consumeQuickAddRequest().then((pending) => {
        if (active && pending) request();
      });
    };
    listen('quick-add-requested', () => {
      if (!active) return;
      void consumeQuickAddRequest();
      request();
    })
      .then((stop) => {
        if (active) unlisten = stop;
        else stop();
      })
      .catch(() => undefined);
    consumeAndOpen();
    window.addEventListener('focus', consumeAndOpen);
    return () => {
      active = false;
      window.removeEventListener('focus', consumeAndOpen);
      unlisten?.();
    };
  }, [request]);
}
