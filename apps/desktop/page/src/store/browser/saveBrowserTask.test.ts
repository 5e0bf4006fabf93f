import { normalizeTask, type Task } from '@quillmark/core';
import { canonicalTaskPath, serializeTaskFile } from '@quillmark/markdown-store';
import { describe, expect, it } from 'vitest';
import { browserHash } from './browserHash';
import { saveBrowserTask } from './saveBrowserTask';
import { MemoryDirectory } from './testing/memoryFolder';

const NOW = 1_741_600_000_000;
const now = () => NOW;
const clock = () => new Date('2025-03-10T09:00:00.000Z');

function makeTask(fields: Partial<Task> = {}): Task {
  return normalizeTask(
    { id: 'k3j9x0aa', title: 'Call bank', createdAt: '2025-01-05T08:00:00.000Z', ...fields },
    clock,
  );
}

// A task as the page holds it after reading its file.
async function stored(dir: MemoryDirectory, fields: Partial<Task> = {}): Promise<Task> {
  const task = makeTask(fields);
  const path = canonicalTaskPath(task, clock);
  const text = serializeTaskFile(task);
  dir.put(path, text);
  return { ...task, path, contentHash: await browserHash(text) };
}

const save = (dir: MemoryDirectory, task: Task, options = {}) =>
  saveBrowserTask(dir, task, { clock, ...options }, now);

const ACTIVE = 'Tasks/active/2025-01-05-call-bank--k3j9x0aa.md';

describe('saveBrowserTask', () => {
  it('creates a new task file and answers its hash and time', async () => {
    const dir = new MemoryDirectory();
    const task = makeTask();
    const outcome = await save(dir, task, { expectedContentHash: '' });
    const text = serializeTaskFile(task);
    expect(dir.text(ACTIVE)).toBe(text);
    expect(outcome).toMatchObject({
      written: true,
      taskTitle: 'Call bank',
      protectedPath: ACTIVE,
      canonicalPath: ACTIVE,
      contentHash: await browserHash(text),
    });
    expect(outcome.conflictPath).toBeUndefined();
    expect(outcome.mtimeMs).toBeGreaterThan(0);
  });

  it('keeps an outside change as a conflict copy beside the file, then writes the app version', async () => {
    const dir = new MemoryDirectory();
    const task = await stored(dir);
    dir.put(ACTIVE, 'edited outside\n');
    const outcome = await save(dir, { ...task, notes: 'mine' }, { previousPath: task.path });
    const copy = `Tasks/active/2025-01-05-call-bank--k3j9x0aa.conflict-${NOW}.md`;
    expect(outcome.conflictPath).toBe(copy);
    expect(dir.text(copy)).toBe('edited outside\n');
    expect(dir.text(ACTIVE)).toContain('mine');
  });

  it.each([
    ['upper case', (hash: string) => hash.toUpperCase()],
    ['a trailing line break', (hash: string) => `${hash}\n`],
  ])('counts a hash given in %s as equal', async (_, change) => {
    const dir = new MemoryDirectory();
    const task = await stored(dir);
    const outcome = await save(dir, task, { expectedContentHash: change(task.contentHash!) });
    expect(outcome.conflictPath).toBeUndefined();
    expect(dir.files()).toEqual([ACTIVE]);
  });

  it('writes nothing for a file deleted outside, and creates it again without a hash', async () => {
    const dir = new MemoryDirectory();
    const task = await stored(dir);
    await dir.removeEntry('Tasks');
    const outcome = await save(dir, task, { previousPath: task.path });
    expect(outcome).toEqual({
      written: false,
      taskTitle: 'Call bank',
      protectedPath: ACTIVE,
      canonicalPath: ACTIVE,
      contentHash: task.contentHash,
      mtimeMs: 0,
    });
    expect(dir.files()).toEqual([]);
    expect((await save(dir, task, { expectedContentHash: '' })).written).toBe(true);
    expect(dir.files()).toEqual([ACTIVE]);
  });

  it('moves a renamed task and keeps a different file at the new name as a displaced copy', async () => {
    const dir = new MemoryDirectory();
    const task = await stored(dir);
    const target = 'Tasks/active/2025-01-05-call-the-bank--k3j9x0aa.md';
    dir.put(target, 'someone else\n');
    const outcome = await save(
      dir,
      { ...task, title: 'Call the bank' },
      { previousPath: task.path },
    );
    const displaced = `Tasks/active/2025-01-05-call-the-bank--k3j9x0aa.conflict-${NOW}.md`;
    expect(outcome).toMatchObject({
      written: true,
      canonicalPath: target,
      displacedPath: displaced,
    });
    expect(outcome.conflictPath).toBeUndefined();
    expect(dir.text(displaced)).toBe('someone else\n');
    expect(dir.files()).toEqual([displaced, target]);
  });

  it('overwrites an identical file at the new name without a copy', async () => {
    const dir = new MemoryDirectory();
    const task = await stored(dir);
    const moved = { ...task, status: 'archived' };
    dir.put(canonicalTaskPath(moved, clock), serializeTaskFile(moved, moved.frontmatter));
    const outcome = await save(dir, moved, { removePreviousPath: true });
    expect(outcome.displacedPath).toBeUndefined();
    expect(dir.files()).toEqual(['Archive/2025-01-05-call-bank--k3j9x0aa.md']);
  });

  it('does not move or delete when the paths differ only in letter case', async () => {
    const dir = new MemoryDirectory();
    const task = await stored(dir);
    await save(dir, task, { previousPath: ACTIVE.toUpperCase().replace('.MD', '.md') });
    expect(dir.files()).toEqual([ACTIVE]);
  });

  it('keeps the exact bytes of a file that is not UTF-8 in its conflict copy', async () => {
    const dir = new MemoryDirectory();
    const task = await stored(dir);
    const latin1 = new Uint8Array([0x63, 0x61, 0x66, 0xe9, 0x0a]);
    dir.put(ACTIVE, latin1);
    const outcome = await save(dir, task, { previousPath: task.path });
    expect(dir.bytes(outcome.conflictPath!)).toEqual(latin1);
  });

  it('numbers two conflict copies made in the same millisecond', async () => {
    const dir = new MemoryDirectory();
    const task = await stored(dir);
    dir.put(ACTIVE, 'outside 1\n');
    const first = await save(dir, task, { previousPath: task.path });
    dir.put(ACTIVE, 'outside 2\n');
    const second = await save(dir, task, { previousPath: task.path });
    expect(second.conflictPath).toBe(first.conflictPath!.replace('.md', '-2.md'));
  });
});
