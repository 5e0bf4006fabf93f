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
const byPath = (t: Task) => [t.path.toLowerCase()];
const ids = (count: number) => Array.from({ length: count }, (_, i) => task(`t${i}`));
const idsOf = (list: { task: Task }[]) => list.map((entry) => entry.task.id);

// A save that takes a while, noting how many run at once, the order they started in, and any
// that started after a save had failed.
function recorder(fails: Set<string> = new Set()) {
  let running = 0;
  let failed = false;
  const log = { most: 0, started: [] as string[], afterFailure: [] as string[] };
  const save = async (t: Task) => {
    running += 1;
    log.most = Math.max(log.most, running);
    log.started.push(t.id);
    if (failed) log.afterFailure.push(t.id);
    await tick();
    running -= 1;
    if (fails.has(t.id)) {
      failed = true;
      throw `write ${t.path}: refused`;
    }
    return outcome(t);
  };
  return { save, log };
}

// Saves that the test finishes one by one, so it sees which have started at each point.
function heldSaves() {
  const started: string[] = [];
  const afterFailure: string[] = [];
  const waiting = new Map<string, { finish: () => void; fail: () => void }>();
  let failed = false;
  const save = (t: Task) =>
    new Promise<SaveOutcome>((resolve, reject) => {
      started.push(t.id);
      if (failed) afterFailure.push(t.id);
      waiting.set(t.id, {
        finish: () => resolve(outcome(t)),
        fail: () => {
          failed = true;
          reject(`write ${t.path}: refused`);
        },
      });
    });
  const settle = () => new Promise((done) => setTimeout(done, 0));
  return {
    save,
    started,
    afterFailure,
    settle,
    finish: async (id: string) => {
      waiting.get(id)!.finish();
      await settle();
    },
    fail: async (id: string) => {
      waiting.get(id)!.fail();
      await settle();
    },
  };
}

// A change whose second and fourth tasks share a path (spelt in two ways), its first save done.
async function pastTheLead() {
  const tasks = [
    task('lead'),
    task('a', 'Tasks/active/x.md'),
    task('b'),
    task('c', 'TASKS/active/X.md'),
  ];
  const saves = heldSaves();
  const batch = saveInBatch(tasks, saves.save, 8, byPath);
  await saves.finish('lead');
  return { saves, batch };
}

describe('the saves of one change', () => {
  it.each([
    [1, 4, 1],
    [8, 12, 8],
    [8, 3, 2],
  ])(
    'runs at most %i at a time and answers in list order (%i tasks)',
    async (parallel, count, most) => {
      const tasks = ids(count);
      const { save, log } = recorder();
      const result = await saveInBatch(tasks, save, parallel, byPath);
      expect(log.most).toBe(most);
      expect(log.started).toEqual(tasks.map((t) => t.id));
      expect(idsOf(result.saved)).toEqual(tasks.map((t) => t.id));
      expect(result.failures).toEqual([]);
    },
  );

  it('saves the first task alone, and none other when it fails', async () => {
    const saves = heldSaves();
    const batch = saveInBatch(ids(3), saves.save, 8, byPath);
    await saves.settle();
    expect(saves.started).toEqual(['t0']);
    await saves.fail('t0');
    const result = await batch;
    expect(saves.started).toEqual(['t0']);
    expect(result.saved).toEqual([]);
    expect(idsOf(result.failures)).toEqual(['t0']);
  });

  it('starts a save of a path only once the earlier save of that path has finished', async () => {
    const { saves, batch } = await pastTheLead();
    expect(saves.started).toEqual(['lead', 'a', 'b']);
    await saves.finish('b');
    expect(saves.started).toEqual(['lead', 'a', 'b']);
    await saves.finish('a');
    expect(saves.started).toEqual(['lead', 'a', 'b', 'c']);
    await saves.finish('c');
    expect(idsOf((await batch).saved)).toEqual(['lead', 'a', 'b', 'c']);
  });

  it('does not start a save that waited for its path once another save has failed', async () => {
    const { saves, batch } = await pastTheLead();
    await saves.fail('b');
    await saves.finish('a');
    expect(saves.afterFailure).toEqual([]);
    expect(saves.started).toEqual(['lead', 'a', 'b']);
    const result = await batch;
    expect(idsOf(result.saved)).toEqual(['lead', 'a']);
    expect(idsOf(result.failures)).toEqual(['b']);
  });

  it('lets the saves under way finish and names every one that failed, in list order', async () => {
    const saves = heldSaves();
    const batch = saveInBatch(ids(4), saves.save, 8, byPath);
    await saves.finish('t0');
    await saves.fail('t3');
    await saves.fail('t1');
    await saves.finish('t2');
    const result = await batch;
    expect(idsOf(result.saved)).toEqual(['t0', 't2']);
    expect(result.failures).toEqual([
      { task: expect.objectContaining({ id: 't1' }), error: 'write Tasks/active/t1.md: refused' },
      { task: expect.objectContaining({ id: 't3' }), error: 'write Tasks/active/t3.md: refused' },
    ]);
  });

  it('starts no save after one failed in a long change', async () => {
    const tasks = ids(30);
    const { save, log } = recorder(new Set(['t3', 't5']));
    const result = await saveInBatch(tasks, save, 4, byPath);
    expect(log.afterFailure).toEqual([]);
    const failed = idsOf(result.failures);
    expect(failed[0]).toBe('t3');
    expect([...idsOf(result.saved), ...failed].sort()).toEqual([...log.started].sort());
  });
});
