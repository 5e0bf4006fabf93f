import { afterEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_KEY, type MessageBoxRequest, type ShellBridge } from '../bridge/shellBridge';
import { openDesktopVault } from './openDesktopVault';
import { isCancel } from './storeErrors';

function installBridge(answers: Record<string, unknown>, boxAnswer: string | Error = 'Yes') {
  const calls: { cmd: string; args: Record<string, unknown> }[] = [];
  const boxes: MessageBoxRequest[] = [];
  const bridge: ShellBridge = {
    invoke: vi.fn(async (cmd: string, args: Record<string, unknown>) => {
      calls.push({ cmd, args });
      if (!(cmd in answers)) throw `Command ${cmd} not found`;
      return answers[cmd];
    }),
    listen: () => 0,
    unlisten: () => undefined,
    messageBox: vi.fn(async (request: MessageBoxRequest) => {
      boxes.push(request);
      if (boxAnswer instanceof Error) throw boxAnswer;
      return boxAnswer;
    }),
  };
  (window as unknown as Record<string, unknown>)[BRIDGE_KEY] = bridge;
  return { calls, boxes };
}

afterEach(() => {
  delete (window as unknown as Record<string, unknown>)[BRIDGE_KEY];
});

const emptyList = { files: [], errors: [] };

describe('openDesktopVault', () => {
  it('asks about a broad folder and ends quietly when declined', async () => {
    const { calls, boxes } = installBridge({ vault_choose_root: '/home/me' }, 'No');
    const failure = await openDesktopVault({ chooseFrom: '/home/me/Tasks' }).catch(
      (e: unknown) => e,
    );
    expect(isCancel(failure)).toBe(true);
    expect(calls.map((c) => c.cmd)).toEqual(['vault_choose_root']);
    expect(calls[0].args).toEqual({ title: 'Choose a task folder', startAt: '/home/me/Tasks' });
    expect(boxes[0]).toMatchObject({ level: 'warning', buttons: { kind: 'yesNo' } });
    expect(boxes[0].message).toBe(
      '"/home/me" looks like a broad system folder.\n\n' +
        'Quillmark AI will create Tasks, Archive, and .quillmark folders inside the vault.\n\n' +
        'A dedicated Task Vault folder is safer. Continue with this folder?',
    );
  });

  it('counts a failing question as No, and a cancelled picker as a cancel', async () => {
    installBridge({ vault_choose_root: '/' }, new Error('no window'));
    expect(isCancel(await openDesktopVault().catch((e: unknown) => e))).toBe(true);
    installBridge({ vault_choose_root: null });
    const cancelled = await openDesktopVault().catch((e: unknown) => e);
    expect(cancelled).toMatchObject({
      name: 'AbortError',
      message: 'Folder selection was cancelled.',
    });
  });

  it('opens a broad folder when confirmed, and a trusted one without asking', async () => {
    const { calls, boxes } = installBridge({
      vault_choose_root: '/home/me',
      vault_ensure: true,
      vault_read_markdown_files: emptyList,
      vault_default_root: '/home/me/Documents/Quillmark AI',
    });
    const opened = await openDesktopVault();
    expect(opened).toMatchObject({ root: { kind: 'desktop', path: '/home/me' }, recreated: false });
    expect(boxes).toHaveLength(1);
    const fromDefault = await openDesktopVault({ useDefault: true, trusted: true });
    expect(fromDefault.root).toEqual({ kind: 'desktop', path: '/home/me/Documents/Quillmark AI' });
    expect(boxes).toHaveLength(1);
    expect(calls.filter((c) => c.cmd === 'vault_choose_root')).toHaveLength(1);
  });
});
