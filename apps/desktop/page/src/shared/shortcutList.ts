import { translate, type TranslateFn } from '../texts/translator';

export interface ShortcutEntry {
  combos: readonly string[];
  textKey: string;
}

// The keyboard shortcuts the About tab lists; the last three rows are the board's.
export const shortcutList: readonly ShortcutEntry[] = Object.freeze([
  { combos: ['Ctrl+N'], textKey: 'shortcuts.newTask' },
  { combos: ['Ctrl+F'], textKey: 'shortcuts.find' },
  { combos: ['Ctrl+,'], textKey: 'shortcuts.settings' },
  { combos: ['Ctrl+Z'], textKey: 'shortcuts.undo' },
  { combos: ['Ctrl+Y', 'Ctrl+Shift+Z'], textKey: 'shortcuts.redo' },
  { combos: ['Esc'], textKey: 'shortcuts.escape' },
  { combos: ['Ctrl+Q'], textKey: 'about.quit' },
  { combos: ['Alt+ArrowUp', 'Alt+ArrowDown'], textKey: 'shortcuts.moveVertical' },
  { combos: ['Alt+ArrowLeft', 'Alt+ArrowRight'], textKey: 'shortcuts.moveSideways' },
  {
    combos: ['Alt+Shift+ArrowUp', 'Alt+Shift+ArrowDown'],
    textKey: 'shortcuts.moveBetweenRows',
  },
]);

const keyWords: Record<string, string> = {
  ArrowUp: 'shortcuts.keyUp',
  ArrowDown: 'shortcuts.keyDown',
  ArrowLeft: 'shortcuts.keyLeft',
  ArrowRight: 'shortcuts.keyRight',
};

// A combo as shown: arrow keys by their words (Alt+ArrowUp shows as Alt+Up).
export function shortcutLabel(combo: string, t: TranslateFn = translate): string {
  return combo
    .split('+')
    .map((key) => (keyWords[key] ? t(keyWords[key]) : key))
    .join('+');
}
