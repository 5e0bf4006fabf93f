import { createContext, useCallback, useRef, useState } from 'react';
import { errorText } from '../shared/errorText';

/** The failures of actions taken inside the shown dialog, which it shows where the person is. */
export const DialogErrorsContext = createContext<readonly string[]>([]);

interface Noted {
  dialog: object | null;
  messages: readonly string[];
}

/**
 * Failures noted while a dialog is shown belong to that dialog: it shows them until it closes or
 * another dialog takes its place. Without a dialog, noting does nothing.
 */
export function useDialogErrors(dialog: object | null) {
  const shown = useRef(dialog);
  shown.current = dialog;
  const [noted, setNoted] = useState<Noted>({ dialog: null, messages: [] });

  const note = useCallback((error: unknown) => {
    const current = shown.current;
    if (current === null) return;
    const text = errorText(error, String(error));
    setNoted((previous) => {
      const kept = previous.dialog === current ? previous.messages : [];
      return kept.includes(text) ? previous : { dialog: current, messages: [...kept, text] };
    });
  }, []);

  const messages = noted.dialog !== null && noted.dialog === dialog ? noted.messages : [];
  return { messages, note };
}
