import { pageStorage, type PageStorage } from '../settings/pageStorage';
import { storageKeys } from '../settings/storageKeys';
import { normalizeCrashRecord, type CrashRecord } from './crashRecord';

export function readLastCrash(storage: PageStorage = pageStorage): CrashRecord | null {
  const stored = storage.read(storageKeys.lastCrash);
  if (stored === null) return null;
  try {
    return normalizeCrashRecord(JSON.parse(stored));
  } catch {
    return null;
  }
}

export function saveLastCrash(record: unknown, storage: PageStorage = pageStorage): void {
  const normalized = normalizeCrashRecord(record);
  if (normalized) storage.write(storageKeys.lastCrash, JSON.stringify(normalized));
}

export function clearLastCrash(storage: PageStorage = pageStorage): void {
  storage.remove(storageKeys.lastCrash);
}
