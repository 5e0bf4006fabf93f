import { describe, expect, it } from 'vitest';
import { csvCell } from './csvCell';

describe('csvCell', () => {
  it.each([
    ['plain', 'Buy milk', 'Buy milk'],
    ['absent', undefined, ''],
    ['null', null, ''],
    ['number', 3, '3'],
    ['formula', '=SUM(A1)', "'=SUM(A1)"],
    ['plus', '+1', "'+1"],
    ['minus', '-1', "'-1"],
    ['at sign', '@cmd', "'@cmd"],
    ['full-width equals', '\uFF1D1+1', "'\uFF1D1+1"],
    ['full-width at', '\uFF20x', "'\uFF20x"],
    ['space then minus', ' -x', "' -x"],
    ['zero-width then equals', '\u200B=1', "'\u200B=1"],
    ['tab first', '\tx', "'\tx"],
    ['line feed first', '\nx', '"\'\nx"'],
    ['hyphen inside', 'a-b', 'a-b'],
    ['quote and comma', 'Say "hi", then go', '"Say ""hi"", then go"'],
    ['line break', 'one\r\ntwo', '"one\r\ntwo"'],
    ['guarded and quoted', '=A1,B1', '"\'=A1,B1"'],
    ['only blanks', '   ', '   '],
  ])('%s', (_name, value, cell) => {
    expect(csvCell(value)).toBe(cell);
  });
});
