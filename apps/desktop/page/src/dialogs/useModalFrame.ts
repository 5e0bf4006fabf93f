import { useEffect, useRef, type RefObject } from 'react';
import { makeBackgroundInert } from './backgroundInert';
import { focusableElements, initialFocusTarget, nextTabStop } from './focusableElements';

/**
 * Focus and key handling of an open dialog: the background goes inert, focus moves into the card
 * and stays there, Escape closes unless closing is disabled, and focus returns on closing. Runs
 * again whenever `closeDisabled` changes.
 */
export function useModalFrame(
  card: RefObject<HTMLElement | null>,
  onClose: () => void,
  closeDisabled: boolean,
): void {
  const latestClose = useRef(onClose);
  latestClose.current = onClose;

  useEffect(() => {
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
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
      if (previous && previous.isConnected) previous.focus();
    };
  }, [card, closeDisabled]);
}
