import { vi } from 'vitest';
import { BRIDGE_KEY } from '../bridge/shellBridge';

const host = globalThis as Record<string, unknown>;

export type CommandHandler = (cmd: string, args: Record<string, unknown>) => unknown;

// Puts a desktop-shell bridge in place; the handler answers each invoke.
export function installFakeBridge(handler: CommandHandler = () => null) {
  const invoke = vi.fn(async (cmd: string, args: Record<string, unknown>) => handler(cmd, args));
  host[BRIDGE_KEY] = { invoke, listen: vi.fn(() => 1), unlisten: vi.fn(), messageBox: vi.fn() };
  return invoke;
}

export function removeFakeBridge(): void {
  delete host[BRIDGE_KEY];
}
