import { afterEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_KEY } from '../bridge/shellBridge';
import {
  hideWindowToTray,
  isWindowMaximized,
  isWindowVisible,
  minimizeWindow,
  toggleMaximizeWindow,
} from './windowCommands';

const host = globalThis as Record<string, unknown>;

function installBridge(answer: (cmd: string) => Promise<unknown>) {
  const invoke = vi.fn((cmd: string) => answer(cmd));
  host[BRIDGE_KEY] = { invoke, listen: vi.fn(), unlisten: vi.fn(), messageBox: vi.fn() };
  return invoke;
}

describe('window commands', () => {
  afterEach(() => {
    delete host[BRIDGE_KEY];
  });

  it('answer their defaults outside the desktop app', async () => {
    expect(await minimizeWindow()).toBe(false);
    expect(await hideWindowToTray()).toBe(false);
    expect(await toggleMaximizeWindow()).toBe(false);
    expect(await isWindowMaximized()).toBe(false);
    expect(await isWindowVisible()).toBe(true);
  });

  it('call the back end inside it', async () => {
    const invoke = installBridge(async () => null);
    expect(await hideWindowToTray()).toBe(true);
    expect(invoke).toHaveBeenCalledWith('app_close_window', {});
    expect(await toggleMaximizeWindow()).toBe(false);
  });

  it('pass failures on, except for the two questions', async () => {
    installBridge(async () => {
      throw new Error('gone');
    });
    await expect(minimizeWindow()).rejects.toBe('gone');
    expect(await isWindowMaximized()).toBe(false);
    expect(await isWindowVisible()).toBe(true);
  });
});
