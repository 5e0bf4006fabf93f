import { afterEach, describe, expect, it, vi } from 'vitest';
import { confirmDialog, invoke, isDesktopApp, listen } from './bridge';
import { BRIDGE_KEY, MARKER_KEY, type ShellBridge } from './shellBridge';

type FakeBridge = ShellBridge & {
  handlers: Map<number, { event: string; handler: (p: unknown) => void }>;
};

function installFake(overrides: Partial<ShellBridge> = {}): FakeBridge {
  const handlers = new Map<number, { event: string; handler: (p: unknown) => void }>();
  let next = 1;
  const fake: FakeBridge = {
    handlers,
    invoke: vi.fn(async (cmd: string) => {
      if (cmd === 'app_window_visible') return true;
      throw `Command ${cmd} not found`;
    }),
    listen: (event, handler) => {
      const id = next++;
      handlers.set(id, { event, handler });
      return id;
    },
    unlisten: vi.fn((_event: string, id: number) => {
      handlers.delete(id);
    }),
    messageBox: vi.fn(async () => 'Yes'),
    ...overrides,
  };
  (window as unknown as Record<string, unknown>)[BRIDGE_KEY] = fake;
  return fake;
}

afterEach(() => {
  delete (window as unknown as Record<string, unknown>)[BRIDGE_KEY];
  delete (window as unknown as Record<string, unknown>)[MARKER_KEY];
});

describe('bridge', () => {
  it('knows whether it runs inside the shell', () => {
    expect(isDesktopApp()).toBe(false);
    (window as unknown as Record<string, unknown>)[MARKER_KEY] = true;
    expect(isDesktopApp()).toBe(true);
    delete (window as unknown as Record<string, unknown>)[MARKER_KEY];
    installFake();
    expect(isDesktopApp()).toBe(true);
  });

  it('answers results and rejects with the error text itself', async () => {
    installFake();
    await expect(invoke('app_window_visible')).resolves.toBe(true);
    await expect(invoke('App_Quit')).rejects.toBe('Command App_Quit not found');
  });

  it('rejects outside the shell instead of calling', async () => {
    await expect(invoke('app_window_visible')).rejects.toThrow('not available');
  });

  it('delivers events until unlistened, and unlisten is idempotent', async () => {
    const fake = installFake();
    const seen: unknown[] = [];
    const stop = await listen('vault-changed', (p) => seen.push(p));
    for (const { handler } of fake.handlers.values()) handler(null);
    stop();
    stop();
    expect(seen).toEqual([null]);
    expect(fake.handlers.size).toBe(0);
    expect(fake.unlisten).toHaveBeenCalledTimes(1);
  });

  it.each([
    [{}, 'Yes', true],
    [{}, 'No', false],
    [{ okLabel: 'Use it' }, 'Use it', true],
    [{ okLabel: 'Use it' }, 'Yes', false],
    [{ cancelLabel: 'Keep' }, 'Yes', true],
  ])('confirm %o answered %s is %s', async (labels, answer, expected) => {
    installFake({ messageBox: vi.fn(async () => answer) });
    await expect(confirmDialog('Sure?', { title: 'T', ...labels })).resolves.toBe(expected);
  });
});
