import { describe, expect, it } from 'vitest';
import { englishCatalogue } from './catalogue.en';
import { isPluralEntry } from './catalogueTypes';

const keyRule = /^[a-z][a-zA-Z0-9]*\.(?:[1-4]\.)?[a-z][a-zA-Z0-9]*$/;
const entries = Object.entries(englishCatalogue);

describe('English catalogue', () => {
  it('holds every key once, in the two-part key form', () => {
    expect(entries).toHaveLength(856);
    const bad = entries.map(([key]) => key).filter((key) => !keyRule.test(key));
    expect(bad).toEqual([]);
  });

  it('has 24 plural entries, each with both forms', () => {
    const plurals = entries.filter(([, entry]) => isPluralEntry(entry));
    expect(plurals).toHaveLength(24);
    for (const [key, entry] of plurals) {
      if (!isPluralEntry(entry)) continue;
      expect(typeof entry.one, key).toBe('string');
      expect(typeof entry.other, key).toBe('string');
      expect(entry.one.length, key).toBeGreaterThan(0);
      expect(entry.other, key).toContain('{count}');
      expect(Object.keys(entry).sort(), key).toEqual(['one', 'other']);
    }
  });

  it('has no empty texts and only well-formed placeholders', () => {
    for (const [key, entry] of entries) {
      const texts = isPluralEntry(entry) ? [entry.one, entry.other] : [entry];
      for (const text of texts) {
        expect(text.length, key).toBeGreaterThan(0);
        const braces = text.replace(/\{\w+\}/g, '');
        expect(braces, key).not.toMatch(/[{}]/);
      }
    }
  });

  it('keeps the texts the back end produces byte for byte', () => {
    expect(englishCatalogue['update.underWay']).toBe('An update is already being installed.');
    expect(englishCatalogue['vaultMessage.rootNotChosen']).toBe(
      'The app does not have your permission to use the task folder at {path}. Nothing in it was changed. Choose the folder again to let the app open it.',
    );
    expect(englishCatalogue['vaultMessage.folderGone']).toBe(
      'The task folder is no longer at {path}. It may have been moved, renamed, or deleted. Choose it again in Settings.',
    );
    expect(englishCatalogue['vaultMessage.deletedElsewhere']).toBe(
      '"{title}" was deleted outside the app, so this change was not saved.',
    );
  });

  it('names no Windows program in texts shown on this platform', () => {
    const windowsOnly = /File Explorer|Notepad|registry|PowerShell/;
    const offenders = entries
      .filter(([, entry]) => windowsOnly.test(JSON.stringify(entry)))
      .map(([key]) => key);
    expect(offenders).toEqual([]);
  });
});
