import { useEffect } from 'react';
import { isTextEntryTarget } from '../shared/isTextEntryTarget';
import { useStableCallback } from '../shared/useStableCallback';

export interface WindowShortcutHandlers {
  quit: () => void;
  openSettings: () => void;
  newTask: () => void;
  focusSearch: () => void;
  undo: () => void;
  redo: () => void;
  escape: () => void;
}

// Which handler a key press asks for; the first rule that fits wins.
export function shortcutFor(
  event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'shiftKey' | 'target'>,
): keyof WindowShortcutHandlers | null {
  const ctrl = event.ctrlKey || event.metaKey;
  const key = typeof event.key === 'string' ? event.key.toLowerCase() : '';
  if (ctrl && !event.shiftKey && key === 'q') return 'quit';
  if (isTextEntryTarget(event.target)) return null;
  if (ctrl && key === ',') return 'openSettings';
  if (ctrl && key === 'n') return 'newTask';
  if (ctrl && key === 'f') return 'focusSearch';
  if (ctrl && !event.shiftKey && key === 'z') return 'undo';
  if (ctrl && (key === 'y' || (event.shiftKey && key === 'z'))) return 'redo';
  if (key === 'escape') return 'escape';
  return null;
}

// The window-wide keys of the frame; nothing acts while isBlocked() holds (a dialog is shown).
export function useWindowShortcuts(
  handlers: WindowShortcutHandlers,
  isBlocked: () => boolean,
): void {
  const onKeyDown = useStableCallback((event: KeyboardEvent) => {
    if (isBlocked()) return;
    const action = shortcutFor(event);
    if (action === null) return;
    if (action !== 'escape') event.preventDefault();
    handlers[action]();
  });

  useEffect(() => {
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [onKeyDown]);
}
