import { normalizeTask } from '@quillmark/core';
import { serializeTaskFile } from '@quillmark/markdown-store';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_KEY, type ShellBridge } from '../bridge/shellBridge';
import { desktopFolder } from './desktopFolder';
import { readDesktopChanges, readDesktopTasks } from './desktopTasks';

const ROOT = '/home/me/Tasks vault';
const text = (title: string) =>
  serializeTaskFile(
    normalizeTask({ id: `id-${title}`, title, createdAt: '2025-01-05T10:00:00.000Z' }),
  );
const full = (path: string, content: string) => ({
  path,
  content,
  mtimeMs: 1,
  contentHash: `h-${content.length}-${path}`,
});
const stamp = ({ mtimeMs, contentHash }: ReturnType<typeof full>) => ({ mtimeMs, contentHash });

// The back end's answers in turn; every call's arguments are kept.
function installListings(...answers: unknown[]) {
  const calls: Record<string, unknown>[] = [];
  const bridge: ShellBridge = {
    invoke: vi.fn(async (cmd: string, args: Record<string, unknown>) => {
      expect(cmd).toBe('vault_read_markdown_files');
      calls.push(args);
      return answers.shift();
    }),
    listen: () => 0,
    unlisten: () => undefined,
    messageBox: vi.fn(),
  };
  (window as unknown as Record<string, unknown>)[BRIDGE_KEY] = bridge;
  return calls;
}

afterEach(() => {
  delete (window as unknown as Record<string, unknown>)[BRIDGE_KEY];
});

describe('reading a desktop folder again', () => {
  const a = full('Tasks/active/a.md', text('a'));
  const ab = full('Tasks/active/ab.md', text('ab'));
  const b = full('Tasks/active/b.md', text('b'));
  const broken = full('Tasks/active/broken.md', '---\ntitle: [unclosed\n---\n');
  const changes = (count: number, ...removed: string[]) => ({ removed, count, errors: [] });

  it('names the last listing and takes the files unchanged since, tasks and failures, from before', async () => {
    const calls = installListings(
      { files: [a, b, broken], errors: [], listing: '7' },
      { files: [full(b.path, text('b2'))], ...changes(3), listing: '8' },
      { files: [ab], ...changes(3, broken.path), listing: '9' },
    );
    const first = await readDesktopTasks(ROOT);
    const second = await readDesktopTasks(ROOT);
    expect(calls).toEqual([{ rootPath: ROOT }, { rootPath: ROOT, since: '7' }]);
    expect(second.tasks[0]).toBe(first.tasks[0]);
    expect(second.tasks.map((task) => task.title)).toEqual(['a', 'b2']);
    expect(first.errors).toHaveLength(1);
    expect(second.errors).toEqual(first.errors);
    const third = await readDesktopTasks(ROOT);
    expect(calls[2]).toEqual({ rootPath: ROOT, since: '8' });
    expect(third.tasks.map((task) => task.title)).toEqual(['a', 'ab', 'b2']);
    expect(third.tasks[2]).toBe(second.tasks[1]);
    expect(third.errors).toEqual([]);
  });

  it('reads the folder whole when the files held and the changes do not add up', async () => {
    const root = `${ROOT} 2`;
    const calls = installListings(
      { files: [a, b], errors: [], listing: '1' },
      { files: [], ...changes(3), listing: '2' },
      { files: [a, ab, b], errors: [], listing: '3' },
    );
    await readDesktopTasks(root);
    const read = await readDesktopTasks(root);
    expect(calls.map((call) => call.since)).toEqual([undefined, '1', undefined]);
    expect(read.tasks.map((task) => task.title)).toEqual(['a', 'ab', 'b']);
  });

  it('after a change notice, gives nothing new when only its own saves changed the folder', async () => {
    const root = `${ROOT} 3`;
    const saved = full('Tasks/active/b-renamed.md', text('b renamed'));
    installListings(
      { files: [a, b], errors: [], listing: '1' },
      { files: [saved], ...changes(2, b.path), listing: '2' },
      { files: [saved], ...changes(2), errors: ['Tasks/x.md: unreadable'], listing: '3' },
      { files: [full(a.path, text('a by hand'))], ...changes(2), listing: '4' },
    );
    await readDesktopTasks(root);
    const task = normalizeTask({ id: 'id-b', title: 'b renamed' });
    desktopFolder(root).noteSaved?.({ ...task, path: saved.path, ...stamp(saved) }, b.path);
    expect(await readDesktopChanges(root)).toBeNull();
    expect((await readDesktopChanges(root))?.errors).toEqual(['Tasks/x.md: unreadable']);
    const outside = await readDesktopChanges(root);
    expect(outside?.tasks.map((t) => t.title)).toEqual(['a by hand', 'b renamed']);
  });
});
