import { describe, expect, it } from 'vitest';
import { defaultTranslator } from '../texts/translator';
import { shortcutLabel, shortcutList } from './shortcutList';

describe('shortcutList', () => {
  it.each([
    ['Alt+ArrowUp', 'Alt+Up'],
    ['Alt+Shift+ArrowRight', 'Alt+Shift+Right'],
    ['Ctrl+,', 'Ctrl+,'],
    ['Ctrl+Shift+Z', 'Ctrl+Shift+Z'],
  ])('shows %s as %s', (combo, label) => {
    expect(shortcutLabel(combo, defaultTranslator.t)).toBe(label);
  });

  it('names every row with a catalogue text', () => {
    const texts = shortcutList.map((entry) => defaultTranslator.t(entry.textKey));
    expect(texts[0]).toBe('Start a new task in Do First');
    expect(texts[6]).toBe('Quit Quillmark AI');
    expect(texts.every((text) => !text.includes('.'))).toBe(true);
  });
});
