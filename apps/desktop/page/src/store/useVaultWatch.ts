import { useEffect, useRef } from 'react';
import { isDesktopApp, listen, type Unlisten } from '../bridge/bridge';
import { translate } from '../texts';
import { createWatchDebouncer } from './watchDebouncer';

export const VAULT_CHANGED_EVENT = 'vault-changed';

// Reads the folder again after outside changes, and re-arms the back end's watcher on focus.
export function useVaultWatch(
  onExternalChange: () => void,
  onRewatch: () => void,
  recentlyMutated: () => boolean,
  debounceMs = 700,
): void {
  const latest = useRef({ onExternalChange, onRewatch, recentlyMutated });
  latest.current = { onExternalChange, onRewatch, recentlyMutated };

  useEffect(() => {
    if (!isDesktopApp()) return undefined;
    let active = true;
    let unlisten: Unlisten | undefined;
    const debouncer = createWatchDebouncer({
      debounceMs,
      recentlyMutated: () => latest.current.recentlyMutated(),
      onExternalChange: () => latest.current.onExternalChange(),
    });
    listen(VAULT_CHANGED_EVENT, () => debouncer.notify()).then(
      (stop) => {
        if (active) unlisten = stop;
        else stop();
      },
      (error: unknown) => {
        console.warn(translate('vault.watchUnavailable'), error);
      },
    );
    const onFocus = () => latest.current.onRewatch();
    window.addEventListener('focus', onFocus);
    return () => {
      active = false;
      debouncer.dispose();
      window.removeEventListener('focus', onFocus);
      unlisten?.();
    };
  }, [debounceMs]);
}
