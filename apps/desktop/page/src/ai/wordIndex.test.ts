// The word-index shortcuts never change a result: every reader gives the same answer with the
// index as without it (where every pattern runs on every text).
import fc from 'fast-check';
import { beforeAll, describe, expect, it, vi } from 'vitest';

type WordIndexModule = typeof import('./wordIndex');

async function readers() {
  const [
    { extractDue },
    { dateLeads },
    { splitCapture },
    { guardrailRules, patternRules },
    { titlesAgree },
  ] = await Promise.all([
    import('./extractDue'),
    import('./carryDates'),
    import('./splitCapture'),
    import('./guardrailRules'),
    import('./titlesAgree'),
  ]);
  return { extractDue, dateLeads, splitCapture, guardrailRules, patternRules, titlesAgree };
}

let fast: Awaited<ReturnType<typeof readers>>;
let full: Awaited<ReturnType<typeof readers>>;

beforeAll(async () => {
  fast = await readers();
  vi.resetModules();
  vi.doMock('./wordIndex', async (importOriginal) => ({
    ...(await importOriginal<WordIndexModule>()),
    isAscii: () => false,
    wordIndex: () => null,
  }));
  full = await readers();
  vi.doUnmock('./wordIndex');
});

// Wednesday 2026-12-16, 10:00 local time.
const NOW = new Date(2026, 11, 16, 10, 0, 0);

// The leading date by its plain reading: the shortest run of first words that reads the date,
// and no run of last words as short or shorter that reads it.
function leadsPlainly(segment: string): boolean {
  const due = full.extractDue(segment, NOW).due;
  if (!due) return false;
  const words = segment.trim().split(/\s+/u);
  const reads = (part: string[]) => full.extractDue(part.join(' '), NOW).due === due;
  let leading = words.length;
  for (let w = 1; w < words.length && leading === words.length; w += 1) {
    if (reads(words.slice(0, w))) leading = w;
  }
  if (leading === words.length) return false;
  for (let s = words.length - 1; s >= words.length - leading; s -= 1) {
    if (reads(words.slice(s))) return false;
  }
  return true;
}

const vocabulary = [
  ...['today', 'Tonight', 'tomorrow', 'tommorow', 'TOMORROW', 'day', 'after', 'the', 'this'],
  ...['next', 'last', 'since', 'past', 'Friday', 'wednesday', "Friday's", 'fridayat', 'weekend'],
  ...['weekends', 'midweekend', 'end', 'of', 'month', 'January', 'may', 'in', 'Sept', 'dec.'],
  ...['within', 'a', 'an', 'half', 'hour', 'hrs', 'minutes', 'couple', 'few', 'two', 'days'],
  ...['weeks', 'shortly', 'right', 'away', 'moment', 'sec', 'later', 'morning', 'afternoon'],
  ...['evening', 'night', 'noon', 'midnight', 'before', 'by', 'at', 'around', 'lunch', 'dinner'],
  ...['work', 'call', 'remind', 'alarm', 'no wait', 'actually', 'make that', 'pay', 'tax'],
  ...['bill', 'mom', 'doctor', 'book', 'checkup', 'pain', 'sort', 'old screenshots', 'someday'],
  ...['draft', 'roadmap', 'quarter', 'reply', 'courier', 'stop', 'scrolling', 'starts', 'and'],
  ...['then', 'plus', 'also', 'Okay so', 'Brain dump:', '3', '10th', '5pm', '8am', '14:30'],
  ...['9.30', '2027-01-05', '31', '2026', 'p.m.', 'ſunday', 'Kelvin \u212a', 'mañana', '😀'],
  ...['am', 'pm', 'i mean', 'pardon', 'until', 'early', 'mid', 'late', 'afternoon call', "'s"],
  ...['notes', 'renew', 'passport;', 'x-', '(5', 'th', 'st', 'from', 'due', 'seven', 'one'],
  ...['עברית', 'first-aid', 'check-up', '18:00', 'before 5 pm', 'wasting time', '_', '-', '|'],
  ...['5 dec2026', '3rd Sept', 'since', 'March', '7 A.M.', '11AM', 'at 9', 'around', 'quit'],
  ...['reels', 'social media', 'YouTube', 'starts', 'noon', 'plan', 'strategy', 'dentist'],
];
const separators = [' ', ' ', ' ', ', ', '. ', ' and ', '\n', '', ':', '; ', '\u00a0', "'s "];
const text = fc
  .array(fc.tuple(fc.constantFrom(...vocabulary), fc.constantFrom(...separators)), {
    maxLength: 14,
  })
  .map((parts) => parts.map(([word, gap]) => word + gap).join(''));
const anyText = fc.oneof(text, fc.string({ maxLength: 40 }), fc.string({ unit: 'grapheme' }));

describe('word-index shortcuts', () => {
  it('read the same dates', () => {
    fc.assert(
      fc.property(anyText, (t) => {
        expect(fast.extractDue(t, NOW)).toEqual(full.extractDue(t, NOW));
        expect(fast.dateLeads(t, NOW)).toBe(leadsPlainly(t));
      }),
      { numRuns: 400 },
    );
  });

  it.each([
    'afternoon call notes notes notes',
    "notes for Friday night's party",
    'pay rent Friday notes actually Thursday',
    'send it 3 pm with notes',
    'book flights in may notes',
    'notes the 10th and tomorrow',
    'tomorrow notes then scratch that Monday',
    'notes 3 pm notes notes notes',
    'notes 5 jan notes notes notes',
    'Thursday Friday no wait notes notes notes notes',
    'in a couple of days notes notes',
  ])('read the same leading date in %j', (t) => {
    expect(fast.dateLeads(t, NOW)).toBe(leadsPlainly(t));
    expect(fast.extractDue(t, NOW)).toEqual(full.extractDue(t, NOW));
  });

  it.each([
    'call mom, pay rent',
    'Pay rent. Call mom',
    'pay rent. Also call mom',
    'pay rent then call mom',
    'pay rent plus call mom',
    'call mom and pay rent',
    'pay rent, tomorrow call mom',
    'pay rent. Friday call mom',
    'pay rent then friday call mom',
    'call mom and Friday, pay rent',
    'CALL MOM, PAY RENT',
  ])('split %j the same way', (t) => {
    expect(fast.splitCapture(t)).toEqual(full.splitCapture(t));
  });

  it('split and judge the same way', () => {
    fc.assert(
      fc.property(anyText, anyText, (t, other) => {
        expect(fast.splitCapture(t)).toEqual(full.splitCapture(t));
        for (const [name, holds] of Object.entries(fast.guardrailRules)) {
          expect([name, holds(t.toLowerCase())]).toEqual([
            name,
            full.guardrailRules[name](t.toLowerCase()),
          ]);
        }
        const lower = `${t} ${other}`.toLowerCase();
        expect(fast.patternRules.map((rule) => rule.holds(lower))).toEqual(
          full.patternRules.map((rule) => rule.holds(lower)),
        );
        expect(fast.titlesAgree(t, other)).toBe(full.titlesAgree(t, other));
      }),
      { numRuns: 300 },
    );
  });

  it('build the index the plain reading gives', async () => {
    const { buildIndex, holdsWord, splitOnSpaces } = await import('./wordIndex');
    const spaces = [' ', '  ', '\t', '\n', '\u00a0', '\u2003', '\u3000', '\ufeff', '\u200b'];
    const spaced = fc
      .array(fc.tuple(fc.constantFrom(...vocabulary), fc.constantFrom(...spaces)), { maxLength: 8 })
      .map((parts) => parts.map(([word, gap]) => word + gap).join(''));
    fc.assert(
      fc.property(fc.oneof(spaced, anyText), (t) => {
        const trimmed = t.trim();
        expect(splitOnSpaces(trimmed)).toEqual(trimmed.split(/\s+/u));
        const ascii = !/[^\x00-\x7f]/u.test(t);
        const words = new Set(
          t
            .toLowerCase()
            .split(/[^a-z0-9_]+/u)
            .filter((w) => w !== ''),
        );
        const index = buildIndex(t);
        if (!ascii) {
          expect(index).toBeNull();
          return;
        }
        expect(index && { words: index.words, lower: index.lower, digits: index.digits }).toEqual({
          words,
          lower: t.toLowerCase(),
          digits: /[0-9]/u.test(t),
        });
        // The words found in the one pass are the words cut out of the text.
        for (const word of [...words, ...vocabulary.map((w) => w.toLowerCase())]) {
          expect([word, holdsWord(index!, word)]).toEqual([word, words.has(word)]);
        }
      }),
      { numRuns: 400 },
    );
  });

  it('read two joined texts as the one text', async () => {
    const { buildIndex, holdsWord, joinedLower, wordIndex } = await import('./wordIndex');
    const { holdsListed, wordList } = await import('./wordLists');
    const lists = [wordList(['mom', 'tax']), wordList(['friday', '5pm', 'notes'])];
    fc.assert(
      fc.property(anyText, anyText, (left, right) => {
        const joined = joinedLower(left, right);
        expect(joined).toBe(`${left} ${right}`.toLowerCase());
        const plain = buildIndex(joined);
        const index = wordIndex(joined);
        if (plain === null || index === null) {
          expect(index).toEqual(plain);
          return;
        }
        expect({ words: index.words, digits: index.digits }).toEqual({
          words: plain.words,
          digits: plain.digits,
        });
        for (const word of [...plain.words, ...vocabulary.map((w) => w.toLowerCase()), 'new']) {
          expect([word, holdsWord(index, word)]).toEqual([word, plain.words.has(word)]);
        }
        for (const list of [...lists, wordList([right.toLowerCase()])]) {
          expect(holdsListed(index, list)).toBe(holdsListed(plain, list));
        }
      }),
      { numRuns: 300 },
    );
  });

  it('are kept for the whole of one piece of work and dropped after it', async () => {
    const { withIndexesKept, wordIndex } = await import('./wordIndex');
    const text = 'pay the bill by Friday';
    const first = withIndexesKept(() => {
      const index = wordIndex(text);
      for (let i = 0; i < 100; i += 1) wordIndex(`note ${i}`);
      expect(wordIndex(text)).toBe(index);
      return index;
    });
    for (let i = 0; i < 100; i += 1) wordIndex(`other note ${i}`);
    expect(wordIndex(text)).not.toBe(first);
  });

  it('are really taken on plain text', async () => {
    const { wordIndex } = await import('./wordIndex');
    expect(wordIndex('Pay the bill by Friday 5pm')?.words.has('friday')).toBe(true);
    expect(wordIndex('mañana')).toBeNull();
  });
});
