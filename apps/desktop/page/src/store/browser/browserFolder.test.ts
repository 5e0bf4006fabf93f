import { normalizeTask, type Task } from '@quillmark/core';
import { serializeTaskFile } from '@quillmark/markdown-store';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import * as client from '../storeClient';
import type { VaultRoot } from '../storeTypes';
import { browserFolder } from './browserFolder';
import { browserFolderStore } from './browserFolderStore';
import { asDirectory, openPickedFolder } from './openBrowserVault';
import { MemoryDirectory } from './testing/memoryFolder';

const clock = () => new Date('2025-03-10T09:00:00.000Z');
let ms = 1_741_600_000_000;
let dir: MemoryDirectory;
let root: VaultRoot;

const fileOf = (fields: Record<string, unknown>) =>
  serializeTaskFile(
    normalizeTask({ createdAt: '2025-03-01T08:00:00.000Z', quadrant: 2, ...fields }, clock),
  );

beforeEach(async () => {
  dir = new MemoryDirectory();
  const handle = dir as unknown as FileSystemDirectoryHandle;
  client.registerBrowserFolderStore({
    available: () => true,
    openBrowserVault: () => openPickedFolder(handle),
    folder: (picked) => browserFolder(asDirectory(picked), () => ms),
  });
  root = (await client.openVault()).root;
});

afterEach(() => client.registerBrowserFolderStore(null));

const readTasks = () => browserFolder(dir).readTasks();

async function add(title: string, extra: Partial<Task> = {}) {
  const prev = await readTasks();
  const input = { title, quadrant: 2, createdAt: '2025-03-01T08:00:00.000Z', ...extra };
  return (await client.addTask(root, input, clock, prev)).task!;
}

describe('opening a picked folder', () => {
  it('creates Tasks/active, Tasks/completed, Archive and .quillmark/trash', () => {
    expect([...dir.entries.keys()]).toEqual(['Tasks', 'Archive', '.quillmark']);
    const tasks = dir.entries.get('Tasks') as MemoryDirectory;
    expect([...tasks.entries.keys()]).toEqual(['active', 'completed']);
    expect((dir.entries.get('.quillmark') as MemoryDirectory).entries.has('trash')).toBe(true);
  });

  it('creates the layout and reads the task files in the order the folder lists them', async () => {
    const fresh = new MemoryDirectory();
    fresh.put('Tasks/active/b--bbbbbbbb.md', fileOf({ id: 'bbbbbbbb', title: 'B' }));
    fresh.put('Tasks/active/a--aaaaaaaa.md', `\uFEFF${fileOf({ id: 'aaaaaaaa', title: 'A' })}`);
    fresh.put('Tasks/active/a--aaaaaaaa.conflict-1.md', fileOf({ id: 'cccccccc', title: 'C' }));
    fresh.put('Tasks/active/.hidden.md', fileOf({ id: 'dddddddd', title: 'D' }));
    fresh.put('Tasks/active/big.md', new Uint8Array(1_048_577).fill(0x61));
    fresh.put('Tasks/active/latin.md', new Uint8Array([0xe9]));
    fresh.put('Archive/notes.txt', 'x');
    const opened = await openPickedFolder(fresh as unknown as FileSystemDirectoryHandle);
    expect(opened.tasks.map((task) => task.title)).toEqual(['B', 'A']);
    expect(opened.tasks[1].contentHash).toMatch(/^[0-9a-f]{64}$/);
    expect(opened.errors).toEqual([
      'Tasks/active/big.md: Task file is larger than 1 MB, so the app leaves it unchanged.',
      'Tasks/active/latin.md: Task file is not UTF-8 text, so the app leaves it unchanged. Save it as UTF-8 to open it.',
    ]);
    expect(opened).toMatchObject({ root: { kind: 'browser' }, recreated: false });
  });
});

describe('the store operations on a browser folder', () => {
  it('adds and updates without reading again, and moves a renamed task', async () => {
    const task = await add('Call bank');
    const read = await readTasks();
    expect(read.tasks.map((t) => t.path)).toEqual([
      `Tasks/active/2025-03-01-call-bank--${task.id.slice(0, 8)}.md`,
    ]);
    const answer = await client.updateTask(
      root,
      { ...read.tasks[0], title: 'Call the bank' },
      {
        tasks: read.tasks,
        errors: ['kept'],
      },
    );
    expect(answer).toMatchObject({ mutationApplied: true, errors: ['kept'] });
    expect(dir.files()).toEqual([answer.tasks[0].path]);
    expect(answer.tasks[0].path).toContain('call-the-bank');
  });

  it('reports an outside change with its conflict copy and a deleted file as deleted elsewhere', async () => {
    await add('Call bank');
    const [task] = (await readTasks()).tasks;
    dir.put(task.path, fileOf({ id: task.id, title: 'Call bank', notes: 'outside' }));
    const changed = await client.updateTask(root, { ...task, notes: 'app' });
    const copy = task.path.replace('.md', `.conflict-${ms}.md`);
    expect(changed.errors).toEqual([
      `External change detected for ${task.path}. Preserved the external version at ${copy}. Saved the app version at ${task.path}.`,
    ]);
    await dir.getDirectoryHandle('Tasks').then((tasks) => tasks.removeEntry('active'));
    const gone = await client.updateTask(root, changed.tasks[0]);
    expect(gone).toMatchObject({ mutationApplied: false, changedIds: [], tasks: [] });
    expect(gone.errors).toEqual([
      '"Call bank" was deleted outside the app, so this change was not saved.',
    ]);
  });

  it('trashes two same-named tasks in one millisecond as "-2" and restores one', async () => {
    const first = await add('Same', { id: 'samename1' });
    const [stored] = (await readTasks()).tasks;
    await client.deleteTask(root, stored);
    await add('Same', { id: 'samename1' });
    const [again] = (await readTasks()).tasks;
    await client.deleteTask(root, again);
    const stem = stored.path.split('/').pop()!.replace('.md', '');
    expect(dir.files()).toEqual([
      `.quillmark/trash/${stem}--deleted-${ms}-2.md`,
      `.quillmark/trash/${stem}--deleted-${ms}.md`,
    ]);
    const trash = await client.listTrash(root);
    expect(trash.map((item) => item.deletedAt)).toEqual([
      new Date(ms).toISOString(),
      new Date(ms).toISOString(),
    ]);
    const restored = await client.restoreFromTrash(root, trash[0]);
    expect(restored).toMatchObject({ changedIds: [first.id], mutationApplied: true });
    expect(restored.tasks.map((task) => task.path)).toEqual([stored.path]);
    expect(dir.files()).toHaveLength(2);
    await expect(client.restoreFromTrash(root, trash[1])).rejects.toMatch('already in your tasks');
  });

  it('undoes a deletion by writing the task back', async () => {
    await add('Undo me');
    const [task] = (await readTasks()).tasks;
    await client.deleteTask(root, task);
    const undone = await client.applyHistory(
      root,
      [{ id: task.id, before: task, after: null }],
      'undo',
    );
    expect(undone.errors).toEqual([]);
    expect(undone.tasks.map((t) => t.path)).toEqual([task.path]);
  });

  it('lists conflict copies by path, keeps one and discards another into the trash', async () => {
    await add('Call bank');
    const [task] = (await readTasks()).tasks;
    const other = fileOf({ id: task.id, title: 'Call bank', notes: 'theirs' });
    dir.put(task.path.replace('.md', '.conflict-9.md'), other);
    dir.put(task.path.replace('.md', '.conflict-1.md'), 'not a task');
    const copies = await client.listConflictCopies(root);
    expect(copies.map((copy) => copy.path.slice(-14))).toEqual([
      '.conflict-1.md',
      '.conflict-9.md',
    ]);
    expect(copies[1].live?.id).toBe(task.id);
    const kept = await client.keepConflictCopy(root, copies[1]);
    expect(kept.tasks[0].notes).toBe('theirs');
    await client.discardConflictCopy(root, copies[0]);
    expect(await client.listConflictCopies(root)).toEqual([]);
    expect(dir.files().filter((path) => path.startsWith('.quillmark/trash/'))).toHaveLength(2);
  });

  it('reads and writes the matrix list', async () => {
    expect(await client.readMatrices(root)).toEqual({ matrices: null, unreadable: false });
    await client.writeMatrices(root, [{ id: 'work', name: 'Work', template: '', createdAt: '' }]);
    expect((await client.readMatrices(root)).matrices?.map((m) => m.id)).toContain('work');
    dir.put('.quillmark/matrices.json', '{ not json');
    expect(await client.readMatrices(root)).toEqual({ matrices: null, unreadable: true });
  });

  it.each([
    ['write', () => client.updateTask(root, { ...stored, notes: 'new' })],
    ['remove', () => client.deleteTask(root, stored)],
    ['read', () => client.updateTask(root, { ...stored, title: 'Renamed' })],
  ] as const)(
    'fails with the browser error when %s is refused, and loses nothing',
    async (step, run) => {
      await add('Keep me');
      stored = (await readTasks()).tasks[0];
      const before = dir.text(stored.path);
      const refused = new DOMException('The request is not allowed.', 'NotAllowedError');
      dir.failOn(step, refused);
      await expect(run()).rejects.toThrow('The request is not allowed.');
      dir.failOn(step, null);
      expect(dir.text(stored.path)).toBe(before);
    },
  );

  it('is refused for a browser folder once no browser store is registered', async () => {
    client.registerBrowserFolderStore(null);
    await expect(client.listTrash(root)).rejects.toThrow('No task folder is connected.');
    expect(client.storeAvailable()).toBe(false);
    await expect(client.openVault()).rejects.toThrow('A folder cannot be chosen here.');
    expect(await client.watchVault(root)).toBe(false);
  });
});

let stored: Task;

describe('browserFolderStore', () => {
  it('is available only with a folder picker and a digest', () => {
    const scope = globalThis as { showDirectoryPicker?: unknown };
    expect(browserFolderStore.available()).toBe(false);
    scope.showDirectoryPicker = async () => dir;
    try {
      expect(browserFolderStore.available()).toBe(Boolean(globalThis.crypto?.subtle));
    } finally {
      delete scope.showDirectoryPicker;
    }
  });
});
