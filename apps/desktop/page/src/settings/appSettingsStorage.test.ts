import { describe, expect, it } from 'vitest';
import { brokenStorage, memoryStorage } from '../testing/memoryStorage';
import { appSettingsDefaults } from './appSettings';
import { loadAppSettings, saveAppSettings } from './appSettingsStorage';
import {
  readShowEmptyGuide,
  readWeekInReviewWeek,
  writeShowEmptyGuide,
  writeWeekInReviewWeek,
} from './pageFlags';
import { storageKeys } from './storageKeys';

const german = { navigator: { language: 'de-AT', languages: ['de-AT', 'en'] } };

describe('loadAppSettings', () => {
  it.each([
    ['nothing stored', memoryStorage()],
    ['storage that throws', brokenStorage],
    ['invalid JSON', memoryStorage({ [storageKeys.appSettings]: '{theme:' })],
    ['an array', memoryStorage({ [storageKeys.appSettings]: '["dark"]' })],
    ['a number', memoryStorage({ [storageKeys.appSettings]: '42' })],
  ])('gives the defaults with a derived voice language for %s', (_label, storage) => {
    expect(loadAppSettings(storage, german)).toEqual({
      ...appSettingsDefaults,
      voiceLanguage: 'de-DE',
    });
  });

  it('keeps a valid stored voice language and does not write the derived one', () => {
    const stored = memoryStorage({
      [storageKeys.appSettings]: '{"voice_language":"fr-FR","theme":"light"}',
    });
    expect(loadAppSettings(stored, german)).toMatchObject({
      voiceLanguage: 'fr-FR',
      theme: 'light',
    });
    const derived = memoryStorage({ [storageKeys.appSettings]: '{"voiceLanguage":"xx"}' });
    expect(loadAppSettings(derived, german).voiceLanguage).toBe('de-DE');
    expect(derived.items.get(storageKeys.appSettings)).toBe('{"voiceLanguage":"xx"}');
  });

  it('saves the normalised record and survives a full storage', () => {
    const storage = memoryStorage();
    saveAppSettings({ text_size: 'larger' }, storage);
    const saved = JSON.parse(storage.items.get(storageKeys.appSettings) ?? '{}');
    expect(saved.textSize).toBe('larger');
    expect(saved.text_size).toBeUndefined();
    expect(() => saveAppSettings({}, brokenStorage)).not.toThrow();
  });
});

describe('page flags', () => {
  it.each([
    [undefined, true],
    ['0', true],
    ['true', true],
    ['false', false],
  ])('showEmptyGuide stored as %j reads %s', (stored, shown) => {
    const storage = memoryStorage(
      stored === undefined ? {} : { [storageKeys.showEmptyGuide]: stored },
    );
    expect(readShowEmptyGuide(storage)).toBe(shown);
  });

  it('writes both flags as text', () => {
    const storage = memoryStorage();
    writeShowEmptyGuide(false, storage);
    writeWeekInReviewWeek(undefined, storage);
    expect(Object.fromEntries(storage.items)).toEqual({
      [storageKeys.showEmptyGuide]: 'false',
      [storageKeys.weekInReviewWeek]: '',
    });
    writeWeekInReviewWeek('2025-W02', storage);
    expect(readWeekInReviewWeek(storage)).toBe('2025-W02');
    expect(readWeekInReviewWeek(brokenStorage)).toBe('');
  });
});

describe('pageStorage keys', () => {
  it('all begin with the product prefix', () => {
    expect(Object.values(storageKeys).every((key) => key.startsWith('quillmark-ai-next.'))).toBe(
      true,
    );
    expect(Object.values(storageKeys)).toHaveLength(6);
  });
});
