import { useEffect } from 'react';
import { isDesktopApp } from '../bridge/bridge';

const TEXT_INPUT_TYPES = new Set([
  'text',
  'search',
  'email',
  'url',
  'tel',
  'password',
  'number',
  'date',
  'datetime-local',
  'time',
]);

// True where the web view's own menu (cut, copy, paste) is still wanted.
export function allowsNativeContextMenu(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  const entry = target.closest("input, textarea, [contenteditable='true']");
  if (entry === null) return false;
  if (entry instanceof HTMLTextAreaElement) return true;
  if (entry instanceof HTMLInputElement) {
    const type = (entry.type || 'text').toLowerCase();
    return TEXT_INPUT_TYPES.has(type);
  }
  return entry.getAttribute('contenteditable') === 'true';
}

// The browser's context menu appears only on text entry in the desktop app.
export function useSuppressedContextMenu(): void {
  useEffect(() => {
    if (!isDesktopApp()) return undefined;
    const onContextMenu = (event: MouseEvent) => {
      if (!allowsNativeContextMenu(event.target)) event.preventDefault();
    };
    document.addEventListener('contextmenu', onContextMenu);
    return () => document.removeEventListener('contextmenu', onContextMenu);
  }, []);
}
