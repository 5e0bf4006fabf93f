// A generated task folder as a user who kept their tasks for years has it: open tasks spread
// over the four quadrants (positions 0..n-1 each), and completed tasks in 120 month folders,
// with notes of 0-2 KB and a few tags. The same seed always gives the same files.
import { normalizeTask, type Task } from '@quillmark/core';
import { canonicalTaskPath, serializeTaskFile } from '@quillmark/markdown-store';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

export interface FolderShape {
  active: number;
  completed: number;
  months?: number;
}

export const SCALE_FOLDER: FolderShape = { active: 300, completed: 9_700, months: 120 };
export const SCALE_BASELINE: FolderShape = { active: 300, completed: 0 };

const TAGS = ['work', 'home', 'errand', 'health', 'reading', 'money', 'garden'];
const WORDS = ['plan', 'review', 'call', 'write', 'fix', 'order', 'clean', 'book', 'pay', 'send'];

function random(seed: number): () => number {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

function isoAt(ms: number): string {
  return new Date(ms).toISOString();
}

// The tasks of a folder of this shape; "now" is fixed so the paths never depend on the day.
export function scaleTasks(shape: FolderShape, nowMs = Date.UTC(2026, 11, 1, 9)): Task[] {
  const next = random(0x51ed);
  const months = shape.months ?? 120;
  const clock = { now: () => nowMs };
  const notes = () => {
    const length = Math.floor(next() * 2048);
    return 'Some words about it. '.repeat(Math.ceil(length / 21)).slice(0, length);
  };
  const title = (i: number) =>
    `${WORDS[i % WORDS.length]} ${WORDS[Math.floor(next() * WORDS.length)]} item ${i}`;
  const tags = () => TAGS.filter(() => next() < 0.25).slice(0, 3);
  const tasks: Task[] = [];
  const positions = [0, 0, 0, 0];
  for (let i = 0; i < shape.active; i += 1) {
    const quadrant = (i % 4) + 1;
    const created = nowMs - Math.floor(next() * 60) * 86_400_000;
    tasks.push(
      normalizeTask(
        {
          id: `active-${String(i).padStart(5, '0')}`,
          title: title(i),
          quadrant,
          position: positions[quadrant - 1]++,
          notes: notes(),
          tags: tags(),
          createdAt: isoAt(created),
          updatedAt: isoAt(created),
        },
        clock,
      ),
    );
  }
  for (let i = 0; i < shape.completed; i += 1) {
    const month = i % months;
    const done = nowMs - (month * 30 + 1 + Math.floor(next() * 25)) * 86_400_000;
    tasks.push(
      normalizeTask(
        {
          id: `done-${String(i).padStart(5, '0')}`,
          title: title(i),
          quadrant: (i % 4) + 1,
          position: i,
          notes: notes(),
          tags: tags(),
          status: 'completed',
          completed: true,
          createdAt: isoAt(done - 3 * 86_400_000),
          updatedAt: isoAt(done),
          completedAt: isoAt(done),
        },
        clock,
      ),
    );
  }
  return tasks;
}

// Writes the folder's task files under root (which gets the usual layout); gives the count.
export function writeScaleFolder(root: string, shape: FolderShape): number {
  for (const folder of ['Tasks/active', 'Tasks/completed', 'Archive', '.quillmark/trash']) {
    mkdirSync(join(root, folder), { recursive: true });
  }
  const tasks = scaleTasks(shape);
  for (const task of tasks) {
    const path = join(root, canonicalTaskPath(task));
    mkdirSync(dirname(path), { recursive: true });
    writeFileSync(path, serializeTaskFile(task));
  }
  return tasks.length;
}
