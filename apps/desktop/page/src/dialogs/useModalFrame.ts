import { useLayoutEffect, useRef, type RefObject } from 'react';
import { makeBackgroundInert } from './backgroundInert';
import { focusFirst, focusIsLost, viewHome } from '../views/viewFocus';
import {
  focusableElements,
  initialFocusTarget,
  nextTabStop,
  standInFor,
} from './focusableElements';

/**
 * Focus and key handling of an open dialog: the background goes inert, focus moves into the card
 * and stays there, Escape closes unless closing is disabled, and focus returns on closing (to the
 * shown view when the element it came from is gone, to its neighbour when it was disabled). Runs
 * again whenever `closeDisabled` changes.
 */
export function useModalFrame(
  card: RefObject<HTMLElement | null>,
  onClose: () => void,
  closeDisabled: boolean,
): void {
  const latestClose = useRef(onClose);
  latestClose.current = onClose;
  const outsideFocus = useRef<HTMLElement | null>(null);
  const closing = useRef(false);

  // Declared first, so its clean-up runs first when the dialog goes away (not on a re-run).
  useLayoutEffect(() => {
    closing.current = false;
    return () => {
      closing.current = true;
    };
  }, []);

  // A layout effect, so the background is usable again in the same commit that removes the card.
  useLayoutEffect(() => {
    // On a re-run React may already have put focus back inside the card: keep the first element.
    const active = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const inside = active !== null && card.current !== null && card.current.contains(active);
    const previous = inside ? outsideFocus.current : active;
    outsideFocus.current = previous;
    // The side panel the opener stood in: when the dialog's work removes the opener, the panel's
    // marked field (`data-focus-return`) takes the focus back.
    const area = previous?.closest('aside') ?? null;
    const restoreBackground = makeBackgroundInert();
    const timer = window.setTimeout(() => {
      if (card.current) initialFocusTarget(card.current).focus();
    }, 0);

    const onKeyDown = (event: KeyboardEvent) => {
      const element = card.current;
      if (!element) return;
      if (event.key === 'Escape') {
        if (event.defaultPrevented) return;
        event.preventDefault();
        if (!closeDisabled) latestClose.current();
        return;
      }
      if (event.key !== 'Tab') return;
      event.preventDefault();
      const target = nextTabStop(
        focusableElements(element),
        document.activeElement,
        event.shiftKey,
      );
      (target ?? element).focus();
    };
    document.addEventListener('keydown', onKeyDown);

    return () => {
      window.clearTimeout(timer);
      document.removeEventListener('keydown', onKeyDown);
      restoreBackground();
      const back = previous !== document.body ? previous : null;
      if (back && back.isConnected) {
        back.focus();
        // A control that the dialog's work disabled (a sort button whose capture was used up)
        // hands the focus to its neighbour once this commit is done, instead of dropping it.
        if (closing.current)
          queueMicrotask(() => {
            if (focusIsLost()) focusFirst([back, standInFor(back), viewHome()]);
          });
      } else if (closing.current) {
        focusFirst([area?.querySelector<HTMLElement>('[data-focus-return]'), viewHome()]);
      }
    };
  }, [card, closeDisabled]);
}
