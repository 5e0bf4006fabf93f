import { useLayoutEffect, useRef, type RefObject } from 'react';
import { focusFirst, focusIsLost } from '../views/viewFocus';

export type FolderButton = 'useDefault' | 'choose' | 'change';

export interface FolderActionState {
  busy: boolean;
  folderShown: boolean;
  problem: string;
}

/**
 * The focus around a folder action of the tour's folder block. The pressed button is disabled
 * while the action runs (and gives way to "Change folder..." when it opens a folder), so the
 * block holds the focus meanwhile. Once the outcome is drawn (the open folder, or the problem),
 * "Change folder..." takes it, else the pressed button. Runs after every drawing, before the
 * page is painted, while an action is followed; the answer marks the pressed button.
 */
export function useFolderActionFocus(
  block: RefObject<HTMLElement | null>,
  buttons: Readonly<Record<FolderButton, RefObject<HTMLButtonElement | null>>>,
  { busy, folderShown, problem }: FolderActionState,
): (pressed: FolderButton) => void {
  const pressed = useRef<FolderButton | null>(null);

  useLayoutEffect(() => {
    const element = block.current;
    const button = pressed.current;
    if (!element || !button) return;
    const lost = focusIsLost();
    // The person moved on by themselves.
    if (!lost && !element.contains(document.activeElement)) {
      pressed.current = null;
      return;
    }
    // A folder that opened is drawn a little after the action answers.
    const drawn = !busy && (folderShown || problem !== '');
    if (!drawn) {
      if (lost) element.focus();
      return;
    }
    pressed.current = null;
    if (!lost && document.activeElement !== element) return;
    const target = folderShown ? buttons.change : buttons[button];
    focusFirst([target.current, buttons.choose.current, element]);
  });

  return (button) => {
    pressed.current = button;
  };
}
