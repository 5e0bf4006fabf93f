// The object the desktop shell injects into the page before any page script runs.
export type EventHandler = (payload: unknown) => void;

export type MessageBoxButtons =
  | { kind: 'yesNo' }
  | { kind: 'ok'; ok: string }
  | { kind: 'okCancel'; ok: string; cancel: string }
  | { kind: 'yesNoCancel'; yes: string; no: string; cancel: string };

export interface MessageBoxRequest {
  message: string;
  title: string;
  level: 'info' | 'warning' | 'error';
  buttons: MessageBoxButtons;
}

export interface ShellBridge {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  listen(event: string, handler: EventHandler): number;
  unlisten(event: string, id: number): void;
  messageBox(request: MessageBoxRequest): Promise<string>;
}

export const BRIDGE_KEY = '__QUILLMARK_BRIDGE__';
export const MARKER_KEY = '__QUILLMARK_DESKTOP__';

type Host = Record<string, unknown> | undefined;

function bridgeOf(host: Host): ShellBridge | undefined {
  const candidate = host?.[BRIDGE_KEY];
  return candidate && typeof candidate === 'object' ? (candidate as ShellBridge) : undefined;
}

function hosts(): Host[] {
  const list: Host[] = [];
  if (typeof window !== 'undefined') list.push(window as unknown as Host);
  list.push(globalThis as unknown as Host);
  return list;
}

export function findShellBridge(): ShellBridge | undefined {
  for (const host of hosts()) {
    const bridge = bridgeOf(host);
    if (bridge) return bridge;
  }
  return undefined;
}

export function hasShellMarker(): boolean {
  return hosts().some((host) => host?.[MARKER_KEY] === true || bridgeOf(host) !== undefined);
}
