import { vi } from 'vitest';
import { BRIDGE_KEY } from '../bridge/shellBridge';

const host = globalThis as Record<string, unknown>;

// A desktop bridge whose events the test can send.
export function installEventBridge(
  answer: (cmd: string, args: Record<string, unknown>) => unknown,
) {
  const handlers = new Map<string, Set<(payload: unknown) => void>>();
  const invoke = vi.fn(async (cmd: string, args: Record<string, unknown>) => answer(cmd, args));
  host[BRIDGE_KEY] = {
    invoke,
    listen: (event: string, handler: (payload: unknown) => void) => {
      if (!handlers.has(event)) handlers.set(event, new Set());
      handlers.get(event)!.add(handler);
      return handlers.get(event)!.size;
    },
    unlisten: (event: string) => handlers.delete(event),
    messageBox: vi.fn(),
  };
  return {
    invoke,
    emit: (event: string, payload: unknown = null) =>
      handlers.get(event)?.forEach((handler) => handler(payload)),
    listening: (event: string) => (handlers.get(event)?.size ?? 0) > 0,
  };
}

export function removeEventBridge(): void {
  delete host[BRIDGE_KEY];
}
