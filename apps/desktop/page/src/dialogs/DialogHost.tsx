import type { ReactNode } from 'react';
import { DialogErrorBoundary } from './DialogErrorBoundary';
import type { DialogRequest, DialogType } from '../shared/dialogRequest';

export type DialogRenderer<T extends DialogType = DialogType> = (
  request: Extract<DialogRequest, { type: T }>,
) => ReactNode;

export type DialogRenderers = { [T in DialogType]?: DialogRenderer<T> };

export interface DialogHostProps {
  dialog: DialogRequest | null;
  renderers: DialogRenderers;
  onClose: () => void;
}

// The one shown dialog; a dialog that fails is replaced by the error dialog, which the next
// dialog (another type) resets.
export function DialogHost({ dialog, renderers, onClose }: DialogHostProps) {
  const render = dialog ? (renderers[dialog.type] as DialogRenderer | undefined) : undefined;
  return (
    <DialogErrorBoundary key={dialog?.type ?? 'none'} onClose={onClose}>
      {dialog && render ? render(dialog) : null}
    </DialogErrorBoundary>
  );
}
