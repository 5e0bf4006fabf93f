import { pageStorage, type PageStorage } from './pageStorage';
import { storageKeys } from './storageKeys';

// Anything but "false" shows the empty-matrix guide.
export function readShowEmptyGuide(storage: PageStorage = pageStorage): boolean {
  return storage.read(storageKeys.showEmptyGuide) !== 'false';
}

export function writeShowEmptyGuide(show: boolean, storage: PageStorage = pageStorage): void {
  storage.write(storageKeys.showEmptyGuide, show ? 'true' : 'false');
}

export function readWeekInReviewWeek(storage: PageStorage = pageStorage): string {
  return storage.read(storageKeys.weekInReviewWeek) ?? '';
}

export function writeWeekInReviewWeek(
  week: string | null | undefined,
  storage: PageStorage = pageStorage,
): void {
  storage.write(storageKeys.weekInReviewWeek, week ?? '');
}
