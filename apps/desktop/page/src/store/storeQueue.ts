// One chain of steps: each step starts after every earlier one has settled, whatever its outcome.
export interface StoreQueue {
  enqueue<T>(step: () => Promise<T> | T): Promise<T>;
  // Resolves once every step queued so far has settled.
  settled(): Promise<void>;
}

export function createStoreQueue(): StoreQueue {
  let tail: Promise<void> = Promise.resolve();
  return {
    enqueue<T>(step: () => Promise<T> | T): Promise<T> {
      const run = tail.then(step);
      tail = run.then(
        () => undefined,
        () => undefined,
      );
      return run;
    },
    settled() {
      return tail;
    },
  };
}

// Waits for the queue to settle, but never longer than limitMs; true when it settled in time.
export function settleStoreQueue(queue: StoreQueue, limitMs = 2500): Promise<boolean> {
  return new Promise((resolve) => {
    let done = false;
    const timer = setTimeout(() => {
      if (done) return;
      done = true;
      resolve(false);
    }, limitMs);
    void queue.settled().then(() => {
      if (done) return;
      done = true;
      clearTimeout(timer);
      resolve(true);
    });
  });
}
