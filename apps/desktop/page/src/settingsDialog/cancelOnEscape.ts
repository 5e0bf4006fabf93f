import type { KeyboardEvent } from 'react';

// Escape inside a form cancels that form only; the dialog around it stays open.
export function cancelOnEscape(cancel: () => void) {
  return (event: KeyboardEvent<HTMLElement>) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    cancel();
  };
}
