import type { DialogRequest } from '../shared/dialogRequest';

export interface DialogQueueState {
  shown: DialogRequest | null;
  waiting: DialogRequest[];
}

export const emptyDialogQueue: DialogQueueState = { shown: null, waiting: [] };

// Shows the request at once when nothing is shown, else lets it wait; a Quick Add request never
// waits twice and is dropped while Quick Add itself is shown.
export function enqueueDialog(state: DialogQueueState, request: DialogRequest): DialogQueueState {
  if (request.type === 'quickCapture') {
    if (state.shown?.type === 'quickCapture') return state;
    if (state.waiting.some((entry) => entry.type === 'quickCapture')) return state;
  }
  if (state.shown === null) return { shown: request, waiting: state.waiting };
  return { shown: state.shown, waiting: [...state.waiting, request] };
}

// Replaces the shown dialog without touching the queue.
export function showDialog(
  state: DialogQueueState,
  request: DialogRequest | null,
): DialogQueueState {
  if (request === null) return closeDialog(state);
  return { shown: request, waiting: state.waiting };
}

// Closing shows the first waiting request, if any. Given the request that asks, it closes only
// while that request is the one shown (a late answer must not close a later dialog).
export function closeDialog(state: DialogQueueState, asking?: object): DialogQueueState {
  if (asking !== undefined && state.shown !== asking) return state;
  const [next, ...rest] = state.waiting;
  return { shown: next ?? null, waiting: rest };
}
