/// <reference types="node" />
// Runs the store client against the real back end through a qm-call process.
import type { Task } from '@quillmark/core';
import { existsSync, readdirSync, readFileSync, statSync, writeFileSync, mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import * as client from './storeClient';
import type { VaultRoot } from './storeTypes';
import { qmCallAvailable, startQmCallBridge, type QmCallBridge } from './testing/qmCallBridge';

let bridge: QmCallBridge;
let root: VaultRoot & { kind: 'desktop' };

const CLOCK = () => new Date('2025-03-10T09:00:00.000Z');

function diskPath(relative: string): string {
  return join(root.path, relative);
}

function filesUnder(relative: string): string[] {
  const base = diskPath(relative);
  if (!existsSync(base)) return [];
  const found: string[] = [];
  const walk = (dir: string, prefix: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const rel = prefix ? `${prefix}/${entry.name}` : entry.name;
      if (entry.isDirectory()) walk(join(dir, entry.name), rel);
      else found.push(`${relative}/${rel}`);
    }
  };
  walk(base, '');
  return found.sort();
}

async function openDefault() {
  const opened = await client.openVault({ useDefault: true, trusted: true });
  root = opened.root as VaultRoot & { kind: 'desktop' };
  return opened;
}

async function addOne(title: string, extra: Partial<Task> = {}) {
  const read = await client.rereadDesktop(root);
  return client.addTask(
    root,
    { title, quadrant: 2, createdAt: '2025-03-01T08:00:00.000Z', ...extra },
    CLOCK,
    read,
  );
}

// Until the trash commands are part of the back end, the tests that delete are skipped.
let canDelete = true;

beforeEach(async (context) => {
  if (!qmCallAvailable()) return;
  bridge = startQmCallBridge();
  bridge.install();
  canDelete = await bridge.invoke('vault_delete_task_file', {}).then(
    () => true,
    (error) => !String(error).startsWith('Command vault_delete_task_file not found'),
  );
  if (!canDelete && context.task.name.includes('[deletes]')) context.skip();
});

afterEach(async () => {
  await bridge?.close();
});

describe.skipIf(!qmCallAvailable())('store client against the back end', () => {
  it('opens a fresh folder: the layout is created and the folder counts as recreated', async () => {
    const opened = await openDefault();
    expect(opened.root.kind).toBe('desktop');
    expect(root.path.startsWith(bridge.home)).toBe(true);
    expect(opened.recreated).toBe(true);
    expect(opened.tasks).toEqual([]);
    for (const folder of ['Tasks/active', 'Tasks/completed', 'Archive', '.quillmark/trash']) {
      expect(statSync(diskPath(folder)).isDirectory()).toBe(true);
    }
    const again = await client.openVault({ rootPath: root.path, trusted: true });
    expect(again.recreated).toBe(false);
  });

  it('adds, updates, moves, deletes and restores through real files [deletes]', async () => {
    await openDefault();
    const added = await addOne('Call the dentist');
    const task = added.task!;
    const path = 'Tasks/active/2025-03-01-call-the-dentist--' + task.id.slice(0, 8) + '.md';
    expect(added.tasks.map((t) => t.path)).toEqual([path]);
    expect(readFileSync(diskPath(path), 'utf8')).toContain('# Call the dentist');
    expect(added.tasks[0].contentHash).toMatch(/^[0-9a-f]{64}$/);

    // An update that keeps the title stays at its path, without a second read.
    const edited = { ...added.tasks[0], notes: 'Ask for a morning slot.' };
    const callsBefore = bridge.calls.length;
    const updated = await client.updateTask(root, edited, { tasks: added.tasks, errors: ['kept'] });
    expect(bridge.calls.slice(callsBefore)).toEqual(['vault_write_text_file']);
    expect(updated.errors).toEqual(['kept']);
    expect(updated.mutationApplied).toBe(true);
    expect(readFileSync(diskPath(path), 'utf8')).toContain('Ask for a morning slot.');

    // A new title moves the file.
    const renamed = { ...updated.tasks[0], title: 'Call the vet' };
    const moved = await client.updateTask(root, renamed, { tasks: updated.tasks, errors: [] });
    const newPath = path.replace('call-the-dentist', 'call-the-vet');
    expect(moved.tasks.map((t) => t.path)).toEqual([newPath]);
    expect(existsSync(diskPath(path))).toBe(false);
    expect(filesUnder('Tasks')).toEqual([newPath]);

    // Delete: the file goes to the trash.
    const deleted = await client.deleteTask(root, moved.tasks[0]);
    expect(deleted.tasks).toEqual([]);
    expect(deleted.changedIds).toEqual([task.id]);
    const trash = await client.listTrash(root);
    expect(trash).toHaveLength(1);
    expect(trash[0].task?.title).toBe('Call the vet');
    expect(trash[0].deletedAt).toMatch(/^\d{4}-\d\d-\d\dT/);

    // Restore: back at its canonical path, and gone from the trash.
    const restored = await client.restoreFromTrash(root, trash[0]);
    expect(restored.tasks.map((t) => t.path)).toEqual([newPath]);
    expect(restored.mutationApplied).toBe(true);
    expect(await client.listTrash(root)).toEqual([]);
    await expect(client.restoreFromTrash(root, trash[0])).rejects.toBe(
      '“Call the vet” is already in your tasks.',
    );
  });

  it('keeps an outside edit made between read and save as a conflict copy [deletes]', async () => {
    await openDefault();
    const added = await addOne('Plan trip');
    const seen = added.tasks[0];
    const outside = readFileSync(diskPath(seen.path), 'utf8').replace(
      '# Plan trip',
      '# Plan trip\n\nEdited outside.',
    );
    writeFileSync(diskPath(seen.path), outside);

    const result = await client.updateTask(root, { ...seen, notes: 'App notes' }, added);
    const copies = await client.listConflictCopies(root);
    expect(copies).toHaveLength(1);
    expect(readFileSync(diskPath(copies[0].path), 'utf8')).toBe(outside);
    expect(readFileSync(diskPath(seen.path), 'utf8')).toContain('App notes');
    expect(result.errors).toEqual([
      `External change detected for ${seen.path}. Preserved the external version at ${copies[0].path}. Saved the app version at ${seen.path}.`,
    ]);
    expect(copies[0].live?.id).toBe(seen.id);
    expect(copies[0].differences).toEqual(['notes']);

    // Keeping the copy makes its version the live one; the copy goes to the trash.
    const kept = await client.keepConflictCopy(root, copies[0]);
    expect(kept.tasks[0].notes).toBe('Edited outside.');
    expect(await client.listConflictCopies(root)).toEqual([]);
    expect((await client.listTrash(root)).map((item) => item.name)[0]).toContain('conflict-');
  });

  it('reports a save whose file vanished as deleted elsewhere and writes nothing [deletes]', async () => {
    await openDefault();
    const added = await addOne('Gone soon');
    await client.deleteTask(root, added.tasks[0]);
    const result = await client.updateTask(root, { ...added.tasks[0], notes: 'late' }, added);
    expect(result.mutationApplied).toBe(false);
    expect(result.errors).toEqual([
      '"Gone soon" was deleted outside the app, so this change was not saved.',
    ]);
    expect(result.tasks).toEqual([]);
    expect(filesUnder('Tasks')).toEqual([]);
  });

  it('undoes a delete by writing the file back, and a redo onto identical content writes nothing [deletes]', async () => {
    await openDefault();
    const added = await addOne('Water plants');
    const before = added.tasks[0];
    await client.deleteTask(root, before);

    const undone = await client.applyHistory(
      root,
      [{ id: before.id, before, after: null }],
      'undo',
    );
    expect(undone.tasks.map((t) => t.path)).toEqual([before.path]);
    expect(readFileSync(diskPath(before.path), 'utf8')).toContain('# Water plants');
    expect(undone.errors).toEqual([]);

    // The redo of an edit whose result is already on disk writes nothing.
    const live = undone.tasks[0];
    const calls = bridge.calls.length;
    const redone = await client.applyHistory(
      root,
      [{ id: live.id, before: live, after: live }],
      'redo',
    );
    expect(bridge.calls.slice(calls)).not.toContain('vault_write_text_file');
    expect(redone.tasks).toHaveLength(1);
    expect(redone.changes?.[0].after?.contentHash).toBe(live.contentHash);
  });

  it('undoes an edit expecting the hash the file had after it, and keeps an unseen file', async () => {
    await openDefault();
    const added = await addOne('Read book');
    const first = added.tasks[0];
    const edited = await client.updateTask(root, { ...first, notes: 'Chapter 1' }, added);
    const after = edited.tasks[0];
    const undone = await client.applyHistory(
      root,
      [{ id: first.id, before: first, after }],
      'undo',
    );
    expect(undone.errors).toEqual([]);
    expect(undone.tasks[0].notes).toBe('');

    // A snapshot without a hash never overwrites the live file unseen.
    const { contentHash: _dropped, ...noHash } = after;
    const redo = await client.applyHistory(
      root,
      [{ id: first.id, before: noHash as Task, after: { ...after, notes: 'Chapter 2' } }],
      'redo',
    );
    expect(redo.errors[0]).toMatch(/^External change detected for /);
    expect(await client.listConflictCopies(root)).toHaveLength(1);
  });

  it('never overwrites a matrix list written by a newer version', async () => {
    await openDefault();
    const newer = '{"schema_version": 2, "matrices": []}\n';
    writeFileSync(diskPath('.quillmark/matrices.json'), newer);
    expect(await client.readMatrices(root)).toEqual({ matrices: null, unreadable: true });

    await client.writeMatrices(root, [
      { id: 'general', name: 'General', template: 'general', createdAt: '' },
    ]);
    expect(
      JSON.parse(readFileSync(diskPath('.quillmark/matrices.json'), 'utf8')).matrices[0].id,
    ).toBe('general');
  });

  it('gives the refusal text for a folder the back end does not grant', async () => {
    const elsewhere = join(bridge.home, 'Elsewhere');
    mkdirSync(elsewhere);
    await expect(client.openVault({ rootPath: elsewhere, trusted: true })).rejects.toBe(
      `The app does not have your permission to use the task folder at ${elsewhere}. Nothing in it was changed. Choose the folder again to let the app open it.`,
    );
  });

  it("never restores over a file at the task's place that could not be read [deletes]", async () => {
    await openDefault();
    const added = await addOne('Fragile');
    const path = added.tasks[0].path;
    await client.deleteTask(root, added.tasks[0]);
    writeFileSync(diskPath(path), 'not a task any more');
    const [item] = await client.listTrash(root);
    await expect(client.restoreFromTrash(root, item)).rejects.toBe(
      'Another task file is already where “Fragile” goes back to.',
    );
    expect(readFileSync(diskPath(path), 'utf8')).toBe('not a task any more');
    expect(await client.listTrash(root)).toHaveLength(1);
  });

  it('lists unreadable task files as errors and leaves them alone', async () => {
    await openDefault();
    writeFileSync(diskPath('Tasks/active/broken.md'), 'no front matter');
    const read = await client.rereadDesktop(root);
    expect(read.tasks).toEqual([]);
    expect(read.errors).toEqual(['Tasks/active/broken.md: Task file is missing YAML frontmatter.']);
    expect(readFileSync(diskPath('Tasks/active/broken.md'), 'utf8')).toBe('no front matter');
  });

  it('opens with the open tasks alone; the next read gives the whole folder', async () => {
    await openDefault();
    const first = await addOne('Pay the rent');
    await client.updateTask(
      root,
      { ...first.tasks[0], completed: true, status: 'completed' },
      first,
    );
    await addOne('Book the flights');
    const opened = await client.openVault({ rootPath: root.path, trusted: true });
    expect(opened.openOnly).toBe(true);
    expect(opened.tasks.map((t) => t.title)).toEqual(['Book the flights']);
    const whole = await client.rereadDesktopChanges(root);
    expect(whole?.tasks.map((t) => t.title).sort()).toEqual(['Book the flights', 'Pay the rent']);
  });

  it('after a change notice, finds nothing new after its own saves and reads an outside edit', async () => {
    await openDefault();
    const first = await addOne('Water the plants');
    const renamed = await client.updateTask(
      root,
      { ...first.tasks[0], title: 'Water the garden' },
      first,
    );
    expect(await client.rereadDesktopChanges(root)).toBeNull();
    const [task] = renamed.tasks;
    const text = readFileSync(diskPath(task.path!), 'utf8');
    writeFileSync(diskPath(task.path!), text.replaceAll('Water the garden', 'Water the roses'));
    writeFileSync(diskPath('Tasks/active/broken.md'), 'no front matter');
    const read = await client.rereadDesktopChanges(root);
    expect(read?.tasks.map((t) => t.title)).toEqual(['Water the roses']);
    expect(read?.errors).toEqual([
      'Tasks/active/broken.md: Task file is missing YAML frontmatter.',
    ]);
    expect(await client.rereadDesktopChanges(root)).toBeNull();
  });

  it('saves several tasks in order', async () => {
    await openDefault();
    const a = await addOne('First');
    const b = await client.addTask(
      root,
      { title: 'Second', createdAt: '2025-03-01T08:00:00.000Z' },
      CLOCK,
      a,
    );
    const moved = b.tasks.map((t) => ({ ...t, quadrant: 1 as const }));
    const saved = await client.saveTasks(root, moved, b);
    expect(saved.mutationApplied).toBe(true);
    expect(saved.changedIds?.sort()).toEqual(moved.map((t) => t.id).sort());
    const read = await client.rereadDesktop(root);
    expect(read.tasks.map((t) => t.quadrant)).toEqual([1, 1]);
  });
});
