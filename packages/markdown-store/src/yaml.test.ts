import { describe, expect, it } from 'vitest';
import { keyLine, parseYamlSubset, readYamlScalar, writeYamlBlock, yamlScalarText } from './index';
import { splitComment } from './yaml';

describe('readYamlScalar', () => {
  it.each([
    ['[]', []],
    ['{}', {}],
    ['null', null],
    ['~', null],
    ['true', true],
    ['True', 'True'],
    ['007', 7],
    ['-1.5', -1.5],
    ['1.', '1.'],
    ['"a\\nb"', 'a\nb'],
    ['"bad \\q"', 'bad \\q'],
    ["'it''s'", "it's"],
    ['"', '"'],
    ['plain: text', 'plain: text'],
  ])('%s reads as %j', (text, value) => {
    expect(readYamlScalar(text)).toEqual(value);
  });
});

describe('yamlScalarText', () => {
  it.each([
    [null, 'null'],
    ['', 'null'],
    [true, 'true'],
    [0.85, '0.85'],
    ['2024-05-03', '2024-05-03'],
    ['09:30', '"09:30"'],
    ['2024-05-03T07:00:00.000Z', '"2024-05-03T07:00:00.000Z"'],
    ['yes', '"yes"'],
    ['NULL', '"NULL"'],
    ['007', '"007"'],
    ['1_000', '"1_000"'],
    ['0x1F', '"0x1F"'],
    ['.inf', '".inf"'],
    ['1e5', '"1e5"'],
    ['a: b', '"a: b"'],
    ['- x', '"- x"'],
    ['#x', '"#x"'],
    ['"q"', '"\\"q\\""'],
    [' pad', '" pad"'],
    ['a\nb', '"a\\nb"'],
    ['@me', '"@me"'],
    ['plain text', 'plain text'],
  ])('%j is written %s', (value, text) => {
    expect(yamlScalarText(value)).toBe(text);
  });
});

describe('comments after a value', () => {
  it.each([
    ['2  # schedule it', '2', '  # schedule it'],
    [' high # note', 'high', ' # note'],
    ['C# basics', 'C# basics', ''],
    ['a#b', 'a#b', ''],
    ['Fix #12', 'Fix', ' #12'],
    ['"a # b"  # c', '"a # b"', '  # c'],
    ['"say \\"hi\\"" # c', '"say \\"hi\\""', ' # c'],
    ["'it''s # x' # c", "'it''s # x'", ' # c'],
    ['"open # quote', '"open', ' # quote'],
    ['"a"b # c', '"a"b', ' # c'],
    ["[a, 'b # c'] # d", "[a, 'b # c']", ' # d'],
    ['  # only a comment', '', '  # only a comment'],
    ['"a"   ', '"a"', ''],
    ['plain  ', 'plain', ''],
  ])('%j splits into %j and %j', (rest, value, comment) => {
    expect(splitComment(rest)).toEqual({ value, comment });
  });

  it('reads values, list items and block indicators without their comments', () => {
    const text =
      'quadrant: 2  # schedule it\npriority: high # note\ndue:  # not yet\ntags:  # labels\n' +
      '  - a # first\n  - "b # c"\nnotes: |  # kept\n  line # not a comment\nm:\n  k: v # c';
    expect(parseYamlSubset(text)).toEqual({
      quadrant: 2,
      priority: 'high',
      due: {},
      tags: ['a', 'b # c'],
      notes: 'line # not a comment',
      m: { k: 'v' },
    });
  });
});

describe('keyLine', () => {
  it.each([
    ['key: value', { key: 'key', value: 'value' }],
    ['  key  :  value  ', { key: 'key', value: 'value' }],
    ['key:', { key: 'key', value: '' }],
    ['url: http://x', { key: 'url', value: 'http://x' }],
    ['a:b: c', { key: 'a:b', value: 'c' }],
    ['"quoted": 1', { key: '"quoted"', value: '1' }],
    ['# note: x', null],
    ['- a: b', null],
    ['no colon', null],
    ['   ', null],
  ])('%j', (line, entry) => {
    expect(keyLine(line)).toEqual(entry);
  });
});

describe('parseYamlSubset', () => {
  it('reads nested mappings, lists and repeated keys', () => {
    const text =
      'a: 1\nm:\n  x: y\n  n:\n    deep: true\nl:\n  - one\n  - "two"\nempty:\nm2:\n\n  k: v\na: 2';
    expect(parseYamlSubset(text)).toEqual({
      a: 2,
      m: { x: 'y', n: { deep: true } },
      l: ['one', 'two'],
      empty: {},
      m2: { k: 'v' },
    });
  });

  it('ignores items at the left margin and indented text at the top level', () => {
    expect(parseYamlSubset('l:\n- a\n  stray: 1\nk: v')).toEqual({ l: [], k: 'v' });
  });

  it.each([
    ['|', 'one\n  two\n\nthree'],
    ['|+', 'one\n  two\n\nthree\n'],
    ['>', 'one   two\nthree'],
    ['>-', 'one   two\nthree'],
  ])('reads the block scalar %s', (indicator, value) => {
    const text = `note: ${indicator}\n  one\n    two\n\n  three\n\nnext: 1`;
    expect(parseYamlSubset(text)).toEqual({ note: value, next: 1 });
  });

  it('folds plain lines with blanks', () => {
    expect(parseYamlSubset('f: >\n  a\n  b\n\n  c')).toEqual({ f: 'a b\nc' });
  });

  it('keeps "__proto__" as an ordinary key', () => {
    const parsed = parseYamlSubset('__proto__: x\nconstructor: z');
    expect(Object.getPrototypeOf(parsed)).toBe(Object.prototype);
    expect(Object.keys(parsed)).toEqual(['__proto__', 'constructor']);
    expect(writeYamlBlock(parsed)).toEqual(['__proto__: x', 'constructor: z']);
  });
});

describe('writeYamlBlock', () => {
  it('writes lists, mappings and empty containers', () => {
    expect(writeYamlBlock({ a: [], b: {}, c: ['x', ''], d: { e: 1 } })).toEqual([
      'a: []',
      'b: {}',
      'c:',
      '  - x',
      '  - null',
      'd:',
      '  e: 1',
    ]);
  });

  it('refuses mappings nested deeper than 32 levels', () => {
    const nest = (levels: number) => {
      let m: Record<string, unknown> = { leaf: 1 };
      for (let i = 1; i < levels; i += 1) m = { k: m };
      return m;
    };
    expect(writeYamlBlock(nest(32) as never)).toHaveLength(32);
    expect(() => writeYamlBlock(nest(33) as never)).toThrow(
      'Task frontmatter nests deeper than 32 levels.',
    );
  });
});
