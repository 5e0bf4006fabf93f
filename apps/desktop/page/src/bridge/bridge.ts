import {
  findShellBridge,
  hasShellMarker,
  type EventHandler,
  type MessageBoxRequest,
} from './shellBridge';

export type Unlisten = () => void;

export class NotDesktopError extends Error {
  constructor() {
    super('The desktop shell is not available.');
  }
}

export function isDesktopApp(): boolean {
  return hasShellMarker();
}

function requireBridge() {
  const bridge = findShellBridge();
  if (!bridge) throw new NotDesktopError();
  return bridge;
}

function errorText(reason: unknown): string {
  if (typeof reason === 'string') return reason;
  if (reason instanceof Error) return reason.message;
  return String(reason);
}

// Rejects with the command's error text (a string), as the back end sent it.
export async function invoke<T = unknown>(
  cmd: string,
  args: Record<string, unknown> = {},
): Promise<T> {
  const bridge = requireBridge();
  try {
    return (await bridge.invoke(cmd, args)) as T;
  } catch (reason) {
    throw errorText(reason);
  }
}

export async function listen(event: string, handler: EventHandler): Promise<Unlisten> {
  const bridge = requireBridge();
  const id = bridge.listen(event, handler);
  let active = true;
  return () => {
    if (!active) return;
    active = false;
    bridge.unlisten(event, id);
  };
}

export async function messageBox(request: MessageBoxRequest): Promise<string> {
  return requireBridge().messageBox(request);
}

export interface ConfirmOptions {
  title: string;
  okLabel?: string;
  cancelLabel?: string;
}

// A yes/no question; custom labels count as confirmed when the ok label was pressed.
export async function confirmDialog(message: string, options: ConfirmOptions): Promise<boolean> {
  const custom = options.okLabel !== undefined || options.cancelLabel !== undefined;
  if (!custom) {
    const answer = await messageBox({
      message,
      title: options.title,
      level: 'warning',
      buttons: { kind: 'yesNo' },
    });
    return answer === 'Yes';
  }
  const ok = options.okLabel ?? 'Yes';
  const cancel = options.cancelLabel ?? 'No';
  const answer = await messageBox({
    message,
    title: options.title,
    level: 'warning',
    buttons: { kind: 'okCancel', ok, cancel },
  });
  return answer === ok;
}
