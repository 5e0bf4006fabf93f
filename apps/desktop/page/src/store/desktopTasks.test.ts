import { normalizeTask } from '@quillmark/core';
import { serializeTaskFile } from '@quillmark/markdown-store';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { BRIDGE_KEY, type ShellBridge } from '../bridge/shellBridge';
import { readDesktopTasks } from './desktopTasks';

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
const unchanged = ({ path, mtimeMs, contentHash }: ReturnType<typeof full>) => ({
  path,
  mtimeMs,
  contentHash,
  unchanged: true,
});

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
  const b = full('Tasks/active/b.md', text('b'));
  const broken = full('Tasks/active/broken.md', '---\ntitle: [unclosed\n---\n');

  it('names the last listing and takes the unchanged files, tasks and failures, from before', async () => {
    const calls = installListings(
      { files: [a, b, broken], errors: [], listing: '7' },
      {
        files: [unchanged(a), full(b.path, text('b2')), unchanged(broken)],
        errors: [],
        listing: '8',
      },
    );
    const first = await readDesktopTasks(ROOT);
    const second = await readDesktopTasks(ROOT);
    expect(calls).toEqual([{ rootPath: ROOT }, { rootPath: ROOT, since: '7' }]);
    expect(second.tasks[0]).toBe(first.tasks[0]);
    expect(second.tasks.map((task) => task.title)).toEqual(['a', 'b2']);
    expect(first.errors).toHaveLength(1);
    expect(second.errors).toEqual(first.errors);
  });

  it('reads the folder whole when an unchanged file is not known here', async () => {
    const calls = installListings(
      { files: [a], errors: [], listing: '1' },
      { files: [unchanged(a), unchanged(b)], errors: [], listing: '2' },
      { files: [a, b], errors: [], listing: '3' },
      { files: [unchanged(a), unchanged(b)], errors: [], listing: '4' },
    );
    await readDesktopTasks(`${ROOT}/other`);
    await readDesktopTasks(ROOT);
    const read = await readDesktopTasks(ROOT);
    expect(calls.map((call) => call.since)).toEqual([undefined, undefined, undefined, '3']);
    expect(read.tasks.map((task) => task.title)).toEqual(['a', 'b']);
  });
});
