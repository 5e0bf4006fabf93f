/// <reference types="node" />
// A board move in a real folder through the store session and the real back end (qm-call): the
// files it rewrites, a hand-written file it renumbers, and a write that fails midway.
import { activeTasksInQuadrant, moveTask, normalizeTask, type Task } from '@quillmark/core';
import { canonicalTaskPath, serializeTaskFile } from '@quillmark/markdown-store';
import { execFileSync } from 'node:child_process';
import { mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { readDesktopTasks } from './desktopTasks';
import { sessionStore } from './sessionStore';
import { saveTasks } from './storeClient';
import { StoreSession } from './storeSession';
import { qmCallAvailable, startQmCallBridge, type QmCallBridge } from './testing/qmCallBridge';
import { vaultCommands } from './vaultCommands';

const UPDATED = '2025-03-10T09:00:00.000Z';

// A file as a person wrote it: "#4471" after the title is a YAML comment.
const INVOICE_PATH = 'Tasks/active/2025-03-01-order-invoice-4471--inv4471a.md';
const INVOICE = `---
schema_version: 1
id: inv4471a
title: Order invoice #4471
matrix_id: general
quadrant: 1
status: active
completed: false
position: 2
priority: normal
due: null
due_time: null
scheduled_start: null
scheduled_end: null
reminder_enabled: false
reminder_at: null
snoozed_until: null
last_notified_at: null
recurrence: {}
recurrence_last_completed_at: null
created: "2025-03-01T08:00:00.000Z"
updated: "2025-03-01T08:00:00.000Z"
completed_at: null
source: manual
tags: [money]
ai:
  classified: false
  confidence: 1
  reason: null
  provider: null
  model: null
  original_text: null
  rewritten: false
  user_corrected: false
---

# Order invoice #4471

Ask Anna.
`;

let bridge: QmCallBridge;
let root: string;
const immutable: string[] = [];

function writeTask(fields: Partial<Task>): Task {
  const task = normalizeTask({ createdAt: '2025-03-01T08:00:00.000Z', ...fields });
  const path = canonicalTaskPath(task);
  writeFileSync(join(root, path), serializeTaskFile(task));
  return { ...task, path };
}

function newSession(): StoreSession {
  return new StoreSession({
    store: sessionStore,
    history: { recordChanges: () => {}, rebaseHistory: () => {}, resetHistory: () => {} },
    matrices: { profiles: () => [], setProfiles: () => {}, merge: (list) => list },
    storage: null,
    translate: (key) => key,
    rootNotChosenPath: () => '',
  });
}

async function openSession(): Promise<StoreSession> {
  await vaultCommands.adoptRoots([root]);
  const session = newSession();
  expect(await session.openVaultFolder({ rootPath: root, trusted: true })).toBe(true);
  await session.settled();
  return session;
}

// The board's move of the first task of quadrant 1 to the top of quadrant 2.
function moveFirstToSchedule(session: StoreSession) {
  const plan = (tasks: Task[]) =>
    moveTask(tasks, {
      taskId: activeTasksInQuadrant(tasks, 1, 'general')[0].id,
      matrixId: 'general',
      destinationQuadrant: 2,
      destinationIndex: 0,
      updatedAt: UPDATED,
    });
  return session.runStoreChange(
    (tasks, prev, folder) => saveTasks(folder, plan(tasks).changedTasks, prev),
    { preview: (tasks) => plan(tasks).tasks },
  );
}

const quadrantOrder = (tasks: Task[], quadrant: number) =>
  activeTasksInQuadrant(tasks, quadrant, 'general').map((task) => task.id);

function filesUnder(folder: string): Record<string, string> {
  const files: Record<string, string> = {};
  for (const name of readdirSync(join(root, folder))) {
    files[`${folder}/${name}`] = readFileSync(join(root, folder, name), 'utf8');
  }
  return files;
}

// Makes a file unchangeable, even for root (a file the back end cannot replace); skips the
// test where that cannot be done.
function makeUnchangeable(path: string, skip: (note: string) => never): void {
  try {
    execFileSync('chattr', ['+i', join(root, path)], { stdio: 'ignore' });
  } catch {
    skip(
      'chattr +i failed: making a file unchangeable needs root and a file system that allows it',
    );
  }
  immutable.push(join(root, path));
}

// Tasks with one place each: no two open tasks of a quadrant at one position.
function samePlaces(tasks: Task[]): string[] {
  const seen = new Set<string>();
  const twice: string[] = [];
  for (const task of tasks.filter((entry) => entry.status === 'active')) {
    const place = `Q${task.quadrant} ${task.position}`;
    if (seen.has(place)) twice.push(`${place} ${task.id}`);
    seen.add(place);
  }
  return twice;
}

// Twenty tasks in quadrant 1 and one in quadrant 2, each with a note.
function twentyInDoFirst(): Task[] {
  const open: Task[] = [];
  for (let i = 0; i < 20; i += 1) {
    const id = `q1task${String(i).padStart(2, '0')}`;
    open.push(writeTask({ id, title: `Task ${i}`, quadrant: 1, position: i, notes: `Note ${i}` }));
  }
  open.push(writeTask({ id: 'q2task00', title: 'Scheduled', quadrant: 2, position: 0 }));
  return open;
}

beforeEach(() => {
  if (!qmCallAvailable()) return;
  bridge = startQmCallBridge();
  bridge.install();
  root = join(bridge.home, 'Tasks folder');
  for (const folder of ['Tasks/active', 'Tasks/completed', 'Archive', '.quillmark/trash']) {
    mkdirSync(join(root, folder), { recursive: true });
  }
});

afterEach(async () => {
  for (const path of immutable.splice(0)) execFileSync('chattr', ['-i', path]);
  await bridge?.close();
});

describe.skipIf(!qmCallAvailable())('a board move in a real folder', () => {
  it('rewrites only the renumbered files and leaves a hand-written one as it was', async () => {
    const first = writeTask({ id: 'aaaa0001', title: 'Pay rent', quadrant: 1, position: 0 });
    const second = writeTask({ id: 'aaaa0002', title: 'Book train', quadrant: 1, position: 1 });
    writeFileSync(join(root, INVOICE_PATH), INVOICE);
    writeTask({ id: 'aaaa0004', title: 'Call bank', quadrant: 1, position: 3 });
    const scheduled = writeTask({ id: 'bbbb0001', title: 'Plan trip', quadrant: 2, position: 0 });
    const other = writeTask({ id: 'cccc0001', title: 'Sort mail', quadrant: 3, position: 0 });
    const session = await openSession();
    expect(session.getState().tasks.find((t) => t.id === 'inv4471a')?.title).toBe('Order invoice');
    const before = filesUnder('Tasks/active');

    const answer = await moveFirstToSchedule(session);
    expect(answer?.mutationApplied).toBe(true);
    expect(session.getState().errors).toEqual([]);
    const after = filesUnder('Tasks/active');
    expect(Object.keys(after)).toEqual(Object.keys(before));
    const rewritten = Object.keys(after).filter((path) => after[path] !== before[path]);
    // The renumbering: the three left in quadrant 1, the moved task and the one it pushed down.
    expect(rewritten.sort()).toEqual(
      [
        first.path,
        second.path,
        INVOICE_PATH,
        scheduled.path,
        'Tasks/active/2025-03-01-call-bank--aaaa0004.md',
      ].sort(),
    );
    expect(after[other.path]).toBe(before[other.path]);

    const oldLines = INVOICE.split('\n');
    const changed = after[INVOICE_PATH].split('\n').filter((line, at) => line !== oldLines[at]);
    expect(changed).toEqual(['position: 1', `updated: "${UPDATED}"`]);
    expect(after[INVOICE_PATH].endsWith('---\n\n# Order invoice #4471\n\nAsk Anna.\n')).toBe(true);
    expect(quadrantOrder(session.getState().tasks, 1)).toEqual([
      'aaaa0002',
      'inv4471a',
      'aaaa0004',
    ]);
  });

  it('shows the writes that fail midway and loses nothing', async ({ skip }) => {
    const open = twentyInDoFirst();
    const session = await openSession();
    // Both among the saves that start together once the moved task is written.
    const stuck = [open[3].path, open[5].path];
    for (const path of stuck) makeUnchangeable(path, skip);
    const before = filesUnder('Tasks/active');
    const shown: Task[][] = [];
    const stop = session.subscribe(() => shown.push(session.getState().tasks));

    const answer = await moveFirstToSchedule(session);
    stop();
    // Drawn at once, before the back end answered.
    expect(shown.length).toBeGreaterThan(1);
    expect(quadrantOrder(shown[0], 2)[0]).toBe('q1task00');

    expect(answer?.mutationApplied).toBe(false);
    const { errors, tasks } = session.getState();
    expect(errors).toHaveLength(2);
    stuck.forEach((path, at) =>
      expect(errors[at]).toContain(`Task reorder stopped while writing ${path}: replace `),
    );

    // Nothing lost: every task is there with its title and notes, every file reads, the stuck
    // files are as they were, and no temporary file or copy was left behind.
    const after = filesUnder('Tasks/active');
    expect(Object.keys(after)).toEqual(Object.keys(before));
    for (const path of stuck) expect(after[path]).toBe(before[path]);
    expect(tasks.map((task) => [task.id, task.title, task.notes]).sort()).toEqual(
      open.map((task) => [task.id, task.title, task.notes]).sort(),
    );
    // The list shown is the folder as it is: no move drawn that was not saved.
    const places = (list: Task[]) =>
      list.map((task) => `${task.id} ${task.quadrant} ${task.position}`);
    expect(places(tasks)).toEqual(places((await readDesktopTasks(root)).tasks));
    // The saves that went through stay written (which ones depends on timing: they run side
    // by side).
    const rewritten = Object.keys(after).filter((path) => after[path] !== before[path]);
    expect(rewritten.length).toBeGreaterThan(0);
  });

  it('takes back a move whose own task cannot be written, with no file changed', async ({
    skip,
  }) => {
    const open = twentyInDoFirst();
    const session = await openSession();
    const moved = open[0];
    makeUnchangeable(moved.path, skip);
    const before = filesUnder('Tasks/active');

    const answer = await moveFirstToSchedule(session);
    expect(answer?.mutationApplied).toBe(false);
    const { errors, tasks } = session.getState();
    expect(errors).toHaveLength(1);
    expect(errors[0]).toContain(`Task reorder stopped while writing ${moved.path}: `);
    expect(filesUnder('Tasks/active')).toEqual(before);
    expect(samePlaces(tasks)).toEqual([]);
    expect(quadrantOrder(tasks, 1)[0]).toBe(moved.id);
  });
});
