import type { Task } from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import { saveInBatch } from './batchSaves';
import type { SaveOutcome } from './storeTypes';

const task = (id: string, path = `Tasks/active/${id}.md`) => ({ id, path }) as Task;
const outcome = (t: Task): SaveOutcome => ({
  written: true,
  taskTitle: t.id,
  protectedPath: t.path,
  canonicalPath: t.path,
  mtimeMs: 1,
});
const tick = () => new Promise((done) => setTimeout(done, 1));

// A save that takes a while, noting how many run at once and in which order they started.
function recorder(fails: Set<string> = new Set()) {
  let running = 0;
  const log = { most: 0, started: [] as string[], finished: [] as string[] };
  const save = async (t: Task) => {
    running += 1;
    log.most = Math.max(log.most, running);
    log.started.push(t.id);
    await tick();
    running -= 1;
    log.finished.push(t.id);
    if (fails.has(t.id)) throw `write ${t.path}: refused`;
    return outcome(t);
  };
  return { save, log };
}

const byPath = (t: Task) => [t.path.toLowerCase()];
const ids = (count: number) => Array.from({ length: count }, (_, i) => task(`t${i}`));

describe('the saves of one change', () => {
  it.each([
    [1, 1],
    [8, 8],
    [8, 3],
  ])('runs at most %i at a time and answers in list order (%i tasks)', async (parallel, count) => {
    const tasks = ids(count);
    const { save, log } = recorder();
    const result = await saveInBatch(tasks, save, parallel, byPath);
    expect(log.most).toBe(Math.min(parallel, count));
    expect(log.started).toEqual(tasks.map((t) => t.id));
    expect(result.saved.map((entry) => entry.task.id)).toEqual(tasks.map((t) => t.id));
    expect(result.failed).toBeUndefined();
  });

  it('runs saves of one path one after the other, in list order', async () => {
    const tasks = [task('a', 'Tasks/active/x.md'), task('b'), task('c', 'TASKS/active/X.md')];
    const { save, log } = recorder();
    await saveInBatch(tasks, save, 8, byPath);
    expect(log.finished.indexOf('a')).toBeLessThan(log.started.indexOf('c'));
  });

  it('starts no save after one failed, lets those under way finish and names the first', async () => {
    const tasks = ids(30);
    const { save, log } = recorder(new Set(['t3', 't5']));
    const result = await saveInBatch(tasks, save, 4, byPath);
    expect(result.failed?.task.id).toBe('t3');
    expect(result.failed?.failure).toBe('write Tasks/active/t3.md: refused');
    expect(log.started.length).toBeLessThan(12);
    expect(log.finished).toEqual(expect.arrayContaining(log.started));
    expect(result.saved.map((entry) => entry.task.id)).toEqual(
      log.started
        .filter((id) => id !== 't3' && id !== 't5')
        .sort((a, b) => Number(a.slice(1)) - Number(b.slice(1))),
    );
  });
});
