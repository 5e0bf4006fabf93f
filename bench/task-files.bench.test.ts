// Reading a folder of task files (parse and dedupe) against JSON.parse of a JSON document of
// the same total size, both measured in this run. Prints the ratio; asserts nothing.
import { it } from 'vitest';
import { normalizeTask } from '@quillmark/core';
import type { Task } from '@quillmark/core';
import {
  canonicalTaskPath,
  dedupeTasks,
  parseTaskFile,
  serializeTaskFile,
} from '@quillmark/markdown-store';

const FILE_COUNT = 10_000;
const ROUNDS = 15;
const clock = () => new Date('2024-05-02T12:00:00.000Z');

function sampleFiles(): { path: string; content: string }[] {
  const files = [];
  for (let i = 0; i < FILE_COUNT; i += 1) {
    const task = normalizeTask(
      {
        id: `${i.toString(16).padStart(8, '0')}-5d6e-4f70-8a9b-0c1d2e3f4a5b`,
        title: `Task number ${i}: call about the ${i % 7 === 0 ? 'invoice' : 'meeting'}`,
        quadrant: (i % 4) + 1,
        position: i % 50,
        due: i % 3 === 0 ? '2024-05-10' : '',
        dueTime: i % 6 === 0 ? '09:30' : '',
        reminderEnabled: i % 5 === 0,
        reminderAt: i % 5 === 0 ? '2024-05-10T07:00:00.000Z' : '',
        recurrence: i % 9 === 0 ? { frequency: 'monthly', interval: 1 } : null,
        tags: i % 2 === 0 ? ['work', `t${i % 13}`] : [],
        notes: i % 4 === 0 ? 'Bring the papers.\n\n- first\n- second' : '',
        createdAt: '2024-05-01T08:30:00.000Z',
        updatedAt: '2024-05-01T08:30:00.000Z',
      },
      clock,
    );
    files.push({ path: canonicalTaskPath(task, clock), content: serializeTaskFile(task) });
  }
  return files;
}

function jsonOfSize(size: number): string {
  const item = {
    id: 'x',
    title: 'A task title',
    quadrant: 2,
    tags: ['work'],
    notes: 'n',
    ok: true,
  };
  const items = [];
  let text = '[]';
  while (text.length < size) {
    for (let i = 0; i < 1000; i += 1) items.push({ ...item, position: items.length });
    text = JSON.stringify(items);
  }
  return text;
}

/** The fastest of several interleaved rounds of each, so both see the same machine state. */
function fastest(a: () => void, b: () => void): [number, number] {
  let bestA = Infinity;
  let bestB = Infinity;
  for (let i = 0; i < ROUNDS; i += 1) {
    let start = performance.now();
    a();
    bestA = Math.min(bestA, performance.now() - start);
    start = performance.now();
    b();
    bestB = Math.min(bestB, performance.now() - start);
  }
  return [bestA, bestB];
}

it('parsing and deduplicating task files against JSON.parse', () => {
  const files = sampleFiles();
  const totalSize = files.reduce((sum, f) => sum + f.content.length, 0);
  const json = jsonOfSize(totalSize);
  let sink = 0;
  const read = () => {
    const tasks: Task[] = files.map((f) => parseTaskFile(f.content, f.path, clock));
    sink += dedupeTasks(tasks, undefined, clock).tasks.length;
  };
  const baseline = () => {
    sink += (JSON.parse(json) as unknown[]).length;
  };
  read();
  baseline();
  const [readMs, baselineMs] = fastest(read, baseline);
  const ratio = readMs / baselineMs;
  console.log(
    `task-files: parse+dedupe ${FILE_COUNT} files (${(totalSize / 1e6).toFixed(1)} MB) ` +
      `${readMs.toFixed(1)} ms, JSON.parse ${baselineMs.toFixed(1)} ms, ratio ${ratio.toFixed(2)}x (goal <= 5x)`,
  );
  if (sink < 0) console.log(sink);
});
