// The quiet cancel of a folder choice or a save dialog.
export const CANCEL_MESSAGE = 'Folder selection was cancelled.';

export function cancelError(): Error {
  const error = new Error(CANCEL_MESSAGE);
  error.name = 'AbortError';
  return error;
}

export function isCancel(error: unknown): boolean {
  return (
    typeof error === 'object' &&
    error !== null &&
    (error as { name?: unknown }).name === 'AbortError'
  );
}

// The text of a failure: the text itself, else its message; empty when it has neither.
export function failureText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (typeof error === 'object' && error !== null) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === 'string') return message;
  }
  return '';
}
