import { useCallback, useRef, useState } from 'react';
import type { DialogRequest } from '../shared/dialogRequest';
import {
  closeDialog as closeState,
  emptyDialogQueue,
  enqueueDialog,
  showDialog,
  type DialogQueueState,
} from './dialogQueue';

export interface DialogQueueApi {
  dialog: DialogRequest | null;
  // The dialog shown right now, also before the next render.
  currentDialog: () => DialogRequest | null;
  openDialog: (request: DialogRequest | null) => void;
  queueDialog: (request: DialogRequest) => void;
  closeDialog: () => void;
  // Closes only while the asking request is the one shown.
  closeDialogOf: (asking: object) => void;
}

// The state is kept in a ref beside the rendered value, so requests made in the same moment
// see each other and the queue decides one winner.
export function useDialogQueue(): DialogQueueApi {
  const ref = useRef<DialogQueueState>(emptyDialogQueue);
  const [dialog, setDialog] = useState<DialogRequest | null>(null);

  const apply = useCallback((next: DialogQueueState) => {
    ref.current = next;
    setDialog(next.shown);
  }, []);

  const currentDialog = useCallback(() => ref.current.shown, []);
  const openDialog = useCallback(
    (request: DialogRequest | null) => apply(showDialog(ref.current, request)),
    [apply],
  );
  const queueDialog = useCallback(
    (request: DialogRequest) => apply(enqueueDialog(ref.current, request)),
    [apply],
  );
  const closeDialog = useCallback(() => apply(closeState(ref.current)), [apply]);
  const closeDialogOf = useCallback(
    (asking: object) => {
      const next = closeState(ref.current, asking);
      if (next !== ref.current) apply(next);
    },
    [apply],
  );

  return { dialog, currentDialog, openDialog, queueDialog, closeDialog, closeDialogOf };
}
