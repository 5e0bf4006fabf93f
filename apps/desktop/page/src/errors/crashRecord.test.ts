import { describe, expect, it } from 'vitest';
import { crashRecordFromError, formatErrorReport, normalizeCrashRecord } from './crashRecord';

const moment = new Date('2025-03-09T07:05:00.000Z');

describe('crashRecordFromError', () => {
  it('stores a scrubbed message', () => {
    const record = crashRecordFromError(
      new Error('Cannot read C:\\Users\\pat\\Documents\\Tasks\\active\\x.md'),
      '1.1.2',
      moment,
    );
    expect(record).toMatchObject({
      message: 'Cannot read <path>',
      name: 'Error',
      version: '1.1.2',
      source: 'interface',
      at: '2025-03-09T07:05:00.000Z',
    });
  });

  it.each([
    [null, 'Unknown error'],
    [undefined, 'Unknown error'],
    [0, 'Unknown error'],
    ['', 'Unknown error'],
    ['plain text thrown', 'plain text thrown'],
    [{ message: '' }, '[object Object]'],
  ])('%j gives the message %j and the name Error', (thrown, message) => {
    const record = crashRecordFromError(thrown, '', moment, 'background');
    expect(record?.message).toBe(message);
    expect(record?.name).toBe('Error');
    expect(record?.source).toBe('background');
  });

  it('gives nothing for a message of blanks', () => {
    expect(crashRecordFromError(new Error('   '), '1', moment)).toBeNull();
  });

  it('cuts the message to 500 and the stack to 4,000 code units', () => {
    const error = new TypeError(` ${'m'.repeat(600)} `);
    error.stack = 's'.repeat(5000);
    const record = crashRecordFromError(error, '1', moment);
    expect(record?.message).toBe('m'.repeat(500));
    expect(record?.stack).toBe('s'.repeat(4000));
    expect(record?.name).toBe('TypeError');
  });
});

describe('normalizeCrashRecord', () => {
  const valid = { message: 'boom', at: '2025-03-09T07:05:00.000Z', source: 'dialog' };

  it.each([
    ['not an object', 'text'],
    ['no at', { message: 'boom' }],
    ['blank message', { ...valid, message: '   ' }],
    ['null', null],
  ])('%s reads as none', (_label, value) => {
    expect(normalizeCrashRecord(value)).toBeNull();
  });

  it('fills defaults and falls back to the interface source', () => {
    expect(normalizeCrashRecord({ ...valid, source: 'elsewhere', name: ' ' })).toEqual({
      message: 'boom',
      at: '2025-03-09T07:05:00.000Z',
      name: 'Error',
      version: '',
      source: 'interface',
      stack: '',
    });
  });
});

describe('formatErrorReport', () => {
  const base = {
    message: 'boom',
    at: '2025-03-09T07:05:00.000Z',
    name: 'TypeError',
    version: '',
    source: 'background' as const,
    stack: '',
  };

  it('ends with the error line when there is no stack', () => {
    expect(formatErrorReport(base)).toBe(
      [
        'Quillmark AI error report',
        'Version: unknown',
        'When: 2025-03-09T07:05:00.000Z',
        'Where: Background work failed while the interface kept running',
        'Error: TypeError: boom',
      ].join('\n'),
    );
  });

  it('puts one empty line before the stack', () => {
    const report = formatErrorReport({ ...base, version: '1.1.2', stack: 'at a\nat b\n' });
    expect(report.endsWith('Error: TypeError: boom\n\nat a\nat b')).toBe(true);
    expect(report).toContain('Version: 1.1.2');
  });

  it('is empty for none', () => {
    expect(formatErrorReport(null)).toBe('');
  });
});
