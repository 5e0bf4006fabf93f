import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import {
  cleanTitle,
  customMatrixSlug,
  foldText,
  matrixIdSlug,
  normalizePriority,
  normalizeTags,
  parseQuadrant,
  tagsFromInput,
  tagsFromText,
} from './index';

describe('parseQuadrant', () => {
  it.each([
    ['3', 3],
    ['Q3', 3],
    ['q2', 2],
    ['Q2', 2],
    [' 3 ', 3],
    [3, 3],
    ['3.0', 3],
    ['5', 4],
    ['0', 4],
    ['', 4],
    ['two', 4],
    [2.5, 4],
    [null, 4],
    ['0x2', 4],
  ])('%j gives %i', (value, quadrant) => {
    expect(parseQuadrant(value)).toBe(quadrant);
  });
});

describe('normalizePriority', () => {
  it.each([
    ['HIGH', 'high'],
    ['low', 'low'],
    ['', 'normal'],
    [' high', 'normal'],
    ['urgent', 'normal'],
    [null, 'normal'],
  ])('%j gives %s', (value, priority) => {
    expect(normalizePriority(value)).toBe(priority);
  });
});

describe('matrix slugs', () => {
  it.each([
    ['  Side Project!! ', 'side-project'],
    ['---', 'general'],
    ['', 'general'],
    ['a__b', 'a__b'],
  ])('matrixIdSlug(%j) is %s', (value, slug) => {
    expect(matrixIdSlug(value)).toBe(slug);
  });

  it('cuts to 48 characters, which can leave a final dash', () => {
    const slug = matrixIdSlug('a'.repeat(47) + ' bcd');
    expect(slug).toBe('a'.repeat(47) + '-');
  });

  it('folds accents for custom names and falls back to "matrix"', () => {
    expect(customMatrixSlug('Café Ünïcode')).toBe('cafe-unicode');
    expect(customMatrixSlug('!!!')).toBe('matrix');
  });

  it('always gives a valid slug', () => {
    fc.assert(
      fc.property(fc.string(), (s) => {
        expect(matrixIdSlug(s)).toMatch(/^[a-z0-9_-]{1,48}$/);
      }),
    );
  });
});

describe('foldText', () => {
  it.each([
    ['Straße', 'strasse'],
    ['Æsir Øst Łódź', 'aesir ost lodz'],
    ['İstanbul ılık', 'istanbul ilik'],
    ['Œuvre Þór Đak', 'oeuvre thor dak'],
    ['Ｆｕｌｌ', 'full'],
  ])('%s folds to %s', (text, folded) => {
    expect(foldText(text)).toBe(folded);
  });
});

describe('tags', () => {
  it('drops folded duplicates, keeping the first spelling', () => {
    expect(normalizeTags(['#a, #A b', 'ä', 'ö'])).toEqual(['a', 'b', 'ö']);
  });

  it('keeps at most 12 tags of at most 32 characters', () => {
    const many = Array.from({ length: 13 }, (_, i) => `t${i}`);
    expect(normalizeTags(many)).toHaveLength(12);
    expect(normalizeTags(['x'.repeat(40)])).toEqual(['x'.repeat(32)]);
  });

  it('reads a non-list as no tags', () => {
    expect(normalizeTags('a b')).toEqual([]);
    expect(tagsFromText('##work, home')).toEqual(['work', 'home']);
  });

  it('splits input text at commas only, without limits', () => {
    expect(tagsFromInput('#a b, ,c')).toEqual(['a b', 'c']);
    const list = ['x', 'y'];
    expect(tagsFromInput(list)).toBe(list);
  });
});

describe('cleanTitle', () => {
  it.each([
    ['  Buy \r\n\r\n milk  ', 'Buy milk'],
    ['A\n---\nstatus: completed', 'A --- status: completed'],
    ['\n\n', ''],
    ['one\rtwo', 'one two'],
  ])('%j gives %j', (text, title) => {
    expect(cleanTitle(text)).toBe(title);
  });

  it('never leaves a line break', () => {
    fc.assert(
      fc.property(fc.string(), (s) => {
        expect(cleanTitle(s)).not.toMatch(/[\r\n]/);
      }),
    );
  });
});
