// A task folder of 10,000 files (300 open tasks, the rest completed across 120 month folders)
// against the same 300 open tasks alone, driven through the page's store session and the real
// back end (qm-call): opening, a move (which renumbers its two quadrants), a completion, a title
// edit, a search keystroke, and the page model's heap idle and after 30 moves. Each figure is
// printed as a ratio to the baseline folder measured in the same run.
import { activeTasksInQuadrant, moveTask, nowIso, type Task } from '@quillmark/core';
import { mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { setFlagsFromString, getHeapStatistics } from 'node:v8';
import { runInNewContext } from 'node:vm';
import { afterAll, expect, it } from 'vitest';
import {
  computeViewContents,
  filterViewContents,
} from '../apps/desktop/page/src/frame/viewContents';
import { sessionStore } from '../apps/desktop/page/src/store/sessionStore';
import { saveTasks, updateTask } from '../apps/desktop/page/src/store/storeClient';
import { StoreSession } from '../apps/desktop/page/src/store/storeSession';
import { vaultCommands } from '../apps/desktop/page/src/store/vaultCommands';
import {
  qmCallAvailable,
  startQmCallBridge,
  type QmCallBridge,
} from '../apps/desktop/page/src/store/testing/qmCallBridge';
import { SCALE_BASELINE, SCALE_FOLDER, writeScaleFolder } from './scale/taskFolder';

const ROUNDS = 5;
const MOVES = 30;
const QUERY = '#work';
let bridge: QmCallBridge | undefined;

afterAll(async () => {
  await bridge?.close();
});

setFlagsFromString('--expose_gc');
const gc = runInNewContext('gc') as () => void;
function heapUsed(): number {
  for (let i = 0; i < 3; i += 1) gc();
  return getHeapStatistics().used_heap_size;
}

const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];
async function timed(run: () => Promise<unknown> | unknown): Promise<number> {
  const start = performance.now();
  await run();
  return performance.now() - start;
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

// What the page does until a change is shown: the store change, its undo record, and the views'
// lists of the new task list.
async function change(session: StoreSession, plan: (tasks: Task[]) => Task[]) {
  await session.runStoreChange(async (tasks, prev, root) => saveTasks(root, plan(tasks), prev));
  computeViewContents(session.getState().tasks, 'general', new Date());
}

function moveFirst(tasks: Task[], from: number, to: number): Task[] {
  const first = activeTasksInQuadrant(tasks, from, 'general')[0];
  return moveTask(tasks, {
    taskId: first.id,
    matrixId: 'general',
    destinationQuadrant: to,
    destinationIndex: 0,
    updatedAt: nowIso(),
  }).changedTasks;
}

interface Figures {
  open: number;
  move: number;
  complete: number;
  edit: number;
  search: number;
  idleHeap: number;
  heapGrowth: number;
}

async function measure(root: string): Promise<Figures> {
  const session = newSession();
  const open: number[] = [];
  for (let round = 0; round < 3; round += 1) {
    open.push(
      await timed(async () => {
        await session.openVaultFolder({ rootPath: root, trusted: true });
        // The open tasks first, then the whole folder.
        await session.settled();
        computeViewContents(session.getState().tasks, 'general', new Date());
      }),
    );
  }
  const idleHeap = heapUsed();
  const move: number[] = [];
  const complete: number[] = [];
  const edit: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    move.push(await timed(() => change(session, (tasks) => moveFirst(tasks, 1, 2))));
    // The echo of the own save: the watcher's re-read, after the move was shown.
    await session.rereadVault();
    const [open1] = activeTasksInQuadrant(session.getState().tasks, 3, 'general');
    edit.push(
      await timed(() => change(session, () => [{ ...open1, title: `${open1.title} edited` }])),
    );
    const [open2] = activeTasksInQuadrant(session.getState().tasks, 4, 'general');
    complete.push(
      await timed(() =>
        session.runStoreChange(async (_tasks, prev, root) =>
          updateTask(
            root,
            { ...open2, completed: true, status: 'completed', completedAt: nowIso() },
            prev,
          ),
        ),
      ),
    );
    await session.rereadVault();
  }
  const all = computeViewContents(session.getState().tasks, 'general', new Date());
  const search: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    for (let length = 1; length <= QUERY.length; length += 1) {
      search.push(await timed(() => filterViewContents(all, QUERY.slice(0, length))));
    }
  }
  const before = heapUsed();
  for (let i = 0; i < MOVES; i += 1) {
    await change(session, (tasks) => moveFirst(tasks, i % 2 ? 2 : 1, i % 2 ? 1 : 2));
    await session.rereadVault();
  }
  const after = heapUsed();
  return {
    open: median(open),
    move: median(move),
    complete: median(complete),
    edit: median(edit),
    search: median(search),
    idleHeap,
    heapGrowth: after / before,
  };
}

function line(name: string, what: string, ours: number, base: number, unit: string, goal: number) {
  const ratio = ours / base;
  console.log(
    `${name}: ${what} ${ours.toFixed(unit === 'MB' ? 1 : 0)} ${unit} against ${base.toFixed(unit === 'MB' ? 1 : 0)} ${unit}, ` +
      `ratio ${ratio.toFixed(2)}x (goal: at most ${goal}x)`,
  );
}

it.skipIf(!qmCallAvailable())('10,000 task files against their 300 open tasks alone', async () => {
  bridge = startQmCallBridge();
  bridge.install();
  const home = mkdtempSync(join(bridge.home, 'folders-'));
  const big = join(home, 'years');
  const small = join(home, 'open-only');
  expect(writeScaleFolder(big, SCALE_FOLDER)).toBe(10_000);
  writeScaleFolder(small, SCALE_BASELINE);
  await vaultCommands.adoptRoots([big, small]);

  const base = await measure(small);
  const ours = await measure(big);
  const mb = (bytes: number) => bytes / 1_048_576;
  line('page-scale-open', 'opening into the page model', ours.open, base.open, 'ms', 1.5);
  line(
    'page-scale-move',
    'Alt+arrow move until its lists are built',
    ours.move,
    base.move,
    'ms',
    1.3,
  );
  line('page-scale-complete', 'completion until saved', ours.complete, base.complete, 'ms', 1.3);
  line('page-scale-edit', 'title edit until its lists are built', ours.edit, base.edit, 'ms', 1.3);
  line('page-scale-search', `search keystroke of "${QUERY}"`, ours.search, base.search, 'ms', 2);
  line('page-scale-heap', 'page model heap, idle', mb(ours.idleHeap), mb(base.idleHeap), 'MB', 1.3);
  console.log(
    `page-scale-heap-moves: page model heap after ${MOVES} moves against before, ` +
      `ratio ${ours.heapGrowth.toFixed(2)}x (goal: at most 1.1x)`,
  );
});
