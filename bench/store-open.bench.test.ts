// Opening a task folder of 10,000 files until the page's task list holds them, against the
// back end's listing alone; prints the ratio (goal: at most 2x).
import { normalizeTask } from '@quillmark/core';
import { canonicalTaskPath, serializeTaskFile } from '@quillmark/markdown-store';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { afterAll, expect, it } from 'vitest';
import { readDesktopTasks } from '../apps/desktop/page/src/store/desktopTasks';
import { desktopTaskCache } from '../apps/desktop/page/src/store/parsedTaskCache';
import { vaultCommands } from '../apps/desktop/page/src/store/vaultCommands';
import {
  qmCallAvailable,
  startQmCallBridge,
  type QmCallBridge,
} from '../apps/desktop/page/src/store/testing/qmCallBridge';

const FILES = 10_000;
const ROUNDS = 5;
let bridge: QmCallBridge | undefined;

afterAll(async () => {
  await bridge?.close();
});

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

async function timed(run: () => Promise<unknown>): Promise<number> {
  const start = performance.now();
  await run();
  return performance.now() - start;
}

it.skipIf(!qmCallAvailable())('opens 10,000 task files', async () => {
  bridge = startQmCallBridge();
  bridge.install();
  const root = await vaultCommands.defaultRoot();
  await vaultCommands.ensure(root);
  for (let i = 0; i < FILES; i += 1) {
    const task = normalizeTask({
      id: `bench-${String(i).padStart(5, '0')}`,
      title: `Task number ${i}`,
      quadrant: (i % 4) + 1,
      notes: `Notes of task ${i}.\nA second line.`,
      tags: ['bench', `t${i % 7}`],
      createdAt: '2025-01-05T10:00:00.000Z',
      updatedAt: '2025-01-05T10:00:00.000Z',
    });
    const path = join(root, canonicalTaskPath(task));
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, serializeTaskFile(task));
  }

  // A read as at start: nothing parsed or listed before (only one folder's cache is kept).
  const coldRead = () => {
    desktopTaskCache(`${root}-elsewhere`);
    return readDesktopTasks(root);
  };
  // Warm the file cache and both code paths once.
  await vaultCommands.readMarkdownFiles(root);
  await coldRead();

  const backEnd: number[] = [];
  const page: number[] = [];
  let held = 0;
  for (let round = 0; round < ROUNDS; round += 1) {
    backEnd.push(await timed(() => vaultCommands.readMarkdownFiles(root)));
    page.push(
      await timed(async () => {
        held = (await coldRead()).tasks.length;
      }),
    );
  }
  expect(held).toBe(FILES);
  const base = median(backEnd);
  const measured = median(page);
  console.log(
    `store-open: ${FILES} task files: page task list ${measured.toFixed(0)} ms, ` +
      `back-end listing ${base.toFixed(0)} ms, ratio ${(measured / base).toFixed(2)}x (goal: at most 2x)`,
  );
});
