import { describe, expect, it } from 'vitest';
import { storageKeys } from '../settings/storageKeys';
import { brokenStorage, memoryStorage } from '../testing/memoryStorage';
import { clearLastCrash, readLastCrash, saveLastCrash } from './lastCrash';

const record = {
  message: 'boom',
  at: '2025-03-09T07:05:00.000Z',
  name: 'Error',
  version: '1.1.2',
  source: 'interface' as const,
  stack: '',
};

describe('last crash', () => {
  it('round-trips through storage and clears', () => {
    const storage = memoryStorage();
    saveLastCrash(record, storage);
    expect(readLastCrash(storage)).toEqual(record);
    clearLastCrash(storage);
    expect(storage.items.has(storageKeys.lastCrash)).toBe(false);
    expect(readLastCrash(storage)).toBeNull();
  });

  it('stores nothing for a record that normalises to none', () => {
    const storage = memoryStorage();
    saveLastCrash({ message: ' ', at: 'x' }, storage);
    expect(storage.items.size).toBe(0);
  });

  it.each([['{not json'], ['[1,2]'], ['{"message":"boom"}'], ['null']])(
    'reads %s as none',
    (stored) => {
      expect(readLastCrash(memoryStorage({ [storageKeys.lastCrash]: stored }))).toBeNull();
    },
  );

  it('tolerates storage that throws', () => {
    expect(() => saveLastCrash(record, brokenStorage)).not.toThrow();
    expect(readLastCrash(brokenStorage)).toBeNull();
    expect(() => clearLastCrash(brokenStorage)).not.toThrow();
  });
});
