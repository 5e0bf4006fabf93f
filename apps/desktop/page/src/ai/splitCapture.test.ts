import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { cleanTaskLine } from './lineCleaning';
import { splitCapture } from './splitCapture';

describe('splitCapture', () => {
  it.each([
    ['Okay so, call mom. Sort the photos', ['call mom.', 'Sort the photos']],
    ['Sort the photos', ['Sort the photos']],
    [
      'Monday call the bank and Tuesday, call the school',
      ['Monday, call the bank', 'Tuesday, call the school'],
    ],
    ['call the bank and Tuesday, call the school', ['call the bank and Tuesday, call the school']],
    [
      'Brain dump: call mom, then tomorrow email the landlord',
      ['call mom', 'tomorrow, email the landlord'],
    ],
    ['Call and confirm the booking', ['Call and confirm the booking']],
    ['Email the landlord and call the bank', ['Email the landlord', 'call the bank']],
    ['Meeting 10:30: prepare slides', ['Meeting 10:30: prepare slides']],
    ['Work stuff: call Sam about the invoice', ['call Sam about the invoice']],
    ['Okay I need to clear my head: pay rent', ['pay rent']],
    ['Call mom tomorrow and confirm the booking', ['Call mom tomorrow', 'confirm the booking']],
    ['Buy milk, pay the rent, and call Sam', ['Buy milk', 'pay the rent', 'call Sam']],
    ['Water plants. Tomorrow, check the mail', ['Water plants.', 'Tomorrow, check the mail']],
    ['Pay rent, tomorrow water plants', ['Pay rent', 'tomorrow, water plants']],
    ['Fix the bike then call Sam', ['Fix the bike', 'call Sam']],
    ['Fix the bike. Also call Sam', ['Fix the bike.', 'call Sam']],
    ['Fix the bike, I will call Sam', ['Fix the bike', 'I will call Sam']],
    ['Fix the bike and before noon call Sam', ['Fix the bike', 'before noon call Sam']],
    ['Friday ,  at 3 call Sam', ['Friday, at 3, call Sam']],
    ['Mondays are slow', ['Mondays are slow']],
    ['- buy milk\n* 2. eggs\n3) also bread', ['buy milk', 'eggs', 'bread']],
    ['so', []],
    ['Call mom. Tomorrow', ['Call mom.', 'Tomorrow']],
    ['  \r\n \n\t', []],
    ['line one\r\nline two', ['line one', 'line two']],
  ])('%j', (capture, segments) => {
    expect(splitCapture(capture)).toEqual(segments);
  });

  it('reads a Markdown table row by row from its first cell', () => {
    const table = [
      '| Task | Due |',
      '| --- | :---: |',
      '| Call the dentist | Friday |',
      '| - Pay rent | 1st |',
      '|  | empty |',
      'a | b',
      'one cell |',
    ].join('\n');
    expect(splitCapture(table)).toEqual([
      'Call the dentist',
      'Pay rent',
      '|  | empty |',
      'a',
      'one cell |',
    ]);
  });

  it('cleanTaskLine drops a list marker and then a connective', () => {
    expect(cleanTaskLine('  - Then  call Sam ')).toBe('call Sam');
    expect(cleanTaskLine('12) plus pay')).toBe('pay');
    expect(cleanTaskLine('Thenceforth')).toBe('Thenceforth');
  });
});

describe('splitCapture on any text', () => {
  const FILLERS = new Set(['so', 'ok', 'okay', 'also', 'plus', 'then', 'and']);
  const letterTokens = (text: string): string[] =>
    (text.toLowerCase().match(/[\p{L}\p{N}]+/gu) ?? []).filter((t) => /\p{L}/u.test(t));
  const vocabulary = [
    'call',
    'mom',
    'and',
    'then',
    'so',
    'okay',
    'tomorrow',
    'Friday',
    'pay',
    'rent',
    'plus',
    'also',
    'check',
    'the',
    'bank',
    'I',
    'will',
    'before',
    'noon',
    'today',
    'email',
    'ﬁle',
    'مرحبا',
    'שלום',
    '😀',
    '🇩🇪',
    'Straße',
    'naïve',
    'and then',
    'this weekend',
    'at 3',
  ];
  const separators = [' ', ', ', '. ', '! ', '\n', '\r\n', '  ', '; ', ' - '];
  const capture = fc
    .array(fc.tuple(fc.constantFrom(...vocabulary), fc.constantFrom(...separators)), {
      maxLength: 60,
    })
    .map((parts) => parts.map(([word, sep]) => word + sep).join(''));

  it('keeps every word that is not a filler', () => {
    fc.assert(
      fc.property(capture, (text) => {
        const out = new Map<string, number>();
        for (const token of letterTokens(splitCapture(text).join('\n'))) {
          out.set(token, (out.get(token) ?? 0) + 1);
        }
        const needed = new Map<string, number>();
        for (const token of letterTokens(text)) {
          if (!FILLERS.has(token)) needed.set(token, (needed.get(token) ?? 0) + 1);
        }
        for (const [token, count] of needed)
          expect(out.get(token) ?? 0).toBeGreaterThanOrEqual(count);
      }),
      { numRuns: 300 },
    );
  });

  it('never throws and gives trimmed, non-empty segments', () => {
    fc.assert(
      fc.property(fc.string({ unit: 'grapheme', maxLength: 400 }), (text) => {
        for (const segment of splitCapture(text)) {
          expect(segment).not.toBe('');
          expect(segment).toBe(segment.trim());
        }
      }),
      { numRuns: 300 },
    );
  });

  it('handles an 8,000-character capture of mixed scripts', () => {
    const line = 'call mom tomorrow, مرحبا 😀 and check the bank שלום | x. ';
    const text = line.repeat(Math.ceil(8000 / line.length)).slice(0, 8000);
    expect(splitCapture(text).length).toBeGreaterThan(0);
    expect(() => splitCapture(':'.repeat(8000))).not.toThrow();
    expect(() => splitCapture(' and'.repeat(2000))).not.toThrow();
  });
});
