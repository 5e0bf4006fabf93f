import { afterEach, describe, expect, it, vi } from 'vitest';
import { createStoreQueue, settleStoreQueue } from './storeQueue';

function deferred<T = void>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

afterEach(() => {
  vi.useRealTimers();
});

describe('store queue', () => {
  it('runs steps one at a time in call order and passes each outcome back', async () => {
    const queue = createStoreQueue();
    const log: string[] = [];
    const first = deferred<string>();
    const a = queue.enqueue(async () => {
      log.push('a start');
      const value = await first.promise;
      log.push('a end');
      return value;
    });
    const b = queue.enqueue(() => {
      log.push('b');
      return 2;
    });
    await Promise.resolve();
    expect(log).toEqual(['a start']);
    first.resolve('one');
    await expect(a).resolves.toBe('one');
    await expect(b).resolves.toBe(2);
    expect(log).toEqual(['a start', 'a end', 'b']);
  });

  it('goes on after a failed step and hands the failure to its caller only', async () => {
    const queue = createStoreQueue();
    const failing = queue.enqueue(async () => {
      throw 'disk full';
    });
    const next = queue.enqueue(async () => 'ok');
    await expect(failing).rejects.toBe('disk full');
    await expect(next).resolves.toBe('ok');
    await expect(queue.settled()).resolves.toBeUndefined();
  });

  it('settles at once when idle, and gives up after the limit on a step that hangs', async () => {
    vi.useFakeTimers();
    const queue = createStoreQueue();
    await expect(settleStoreQueue(queue, 2500)).resolves.toBe(true);

    const hang = deferred();
    void queue.enqueue(() => hang.promise);
    const waiting = settleStoreQueue(queue, 2500);
    let answer: boolean | undefined;
    void waiting.then((value) => (answer = value));
    await vi.advanceTimersByTimeAsync(2499);
    expect(answer).toBeUndefined();
    await vi.advanceTimersByTimeAsync(1);
    expect(answer).toBe(false);
  });

  it('settles as soon as a pending step finishes within the limit', async () => {
    vi.useFakeTimers();
    const queue = createStoreQueue();
    const step = deferred();
    void queue.enqueue(() => step.promise);
    const waiting = settleStoreQueue(queue, 2500);
    await vi.advanceTimersByTimeAsync(1000);
    step.resolve();
    await expect(waiting).resolves.toBe(true);
  });
});
