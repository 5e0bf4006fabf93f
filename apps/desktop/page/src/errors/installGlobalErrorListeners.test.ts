import { describe, expect, it, vi } from 'vitest';
import { storageKeys } from '../settings/storageKeys';
import { memoryStorage } from '../testing/memoryStorage';
import { installGlobalErrorListeners } from './installGlobalErrorListeners';

function rejection(reason: unknown): Event {
  const event = new Event('unhandledrejection');
  Object.assign(event, { reason, promise: Promise.resolve() });
  return event;
}

function setup() {
  const storage = memoryStorage();
  const reporter = vi.fn();
  const remove = installGlobalErrorListeners(window, '1.1.2', storage, reporter);
  return { storage, reporter, remove };
}

describe('global error listeners', () => {
  it('record an unhandled rejection as background work', () => {
    const { storage, reporter, remove } = setup();
    window.dispatchEvent(rejection(new Error('lost at /home/pat/vault/Tasks/a.md')));
    remove();
    expect(reporter).toHaveBeenCalledTimes(1);
    expect(reporter.mock.calls[0][0]).toMatchObject({
      message: 'lost at <path>',
      source: 'background',
      version: '1.1.2',
    });
    expect(JSON.parse(storage.items.get(storageKeys.lastCrash) ?? '{}').source).toBe('background');
  });

  it.each([
    [
      'a ResizeObserver rejection',
      () => rejection(new Error('ResizeObserver loop limit exceeded')),
    ],
    ['a text ResizeObserver rejection', () => rejection('ResizeObserver loop completed')],
    ['an opaque script error', () => new ErrorEvent('error', { message: 'Script error.' })],
    [
      'an opaque script error without period',
      () => new ErrorEvent('error', { message: 'Script error' }),
    ],
    ['a blank rejection', () => rejection('   ')],
  ])('ignore %s', (_label, makeEvent) => {
    const { storage, reporter, remove } = setup();
    window.dispatchEvent(makeEvent());
    remove();
    expect(reporter).not.toHaveBeenCalled();
    expect(storage.items.size).toBe(0);
  });

  it('record an error event by its error, else its message', () => {
    const { reporter, remove } = setup();
    window.dispatchEvent(
      new ErrorEvent('error', { error: new RangeError('bad range'), message: 'x' }),
    );
    window.dispatchEvent(new ErrorEvent('error', { message: 'Script error. extra' }));
    remove();
    expect(reporter.mock.calls.map(([record]) => [record.name, record.message])).toEqual([
      ['RangeError', 'bad range'],
      ['Error', 'Script error. extra'],
    ]);
  });

  it('stop after removal', () => {
    const { reporter, remove } = setup();
    remove();
    window.dispatchEvent(rejection('late'));
    expect(reporter).not.toHaveBeenCalled();
  });
});
