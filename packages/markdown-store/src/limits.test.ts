import { describe, expect, it } from 'vitest';
import { decodeTaskFileBytes, parseTaskFile, TASK_FILE_MAX_BYTES } from './index';

const bytes = (text: string) => new TextEncoder().encode(text);

describe('decodeTaskFileBytes', () => {
  it('keeps a byte-order mark for the reader to remove', () => {
    const text = decodeTaskFileBytes(
      new Uint8Array([0xef, 0xbb, 0xbf, ...bytes('---\nid: a\n---\n')]),
    );
    expect(text.charCodeAt(0)).toBe(0xfeff);
    expect(parseTaskFile(text).id).toBe('a');
  });

  it('refuses bytes that are not strict UTF-8', () => {
    expect(() => decodeTaskFileBytes(new Uint8Array([0x61, 0xff, 0x62]))).toThrow(
      'Task file is not UTF-8 text, so the app leaves it unchanged. Save it as UTF-8 to open it.',
    );
    expect(() => decodeTaskFileBytes(new Uint8Array([0xed, 0xa0, 0x80]))).toThrow('not UTF-8');
  });

  it('refuses a file larger than 1 MB and reads one of exactly 1 MB', () => {
    expect(decodeTaskFileBytes(new Uint8Array(TASK_FILE_MAX_BYTES).fill(0x61))).toHaveLength(
      TASK_FILE_MAX_BYTES,
    );
    expect(() => decodeTaskFileBytes(new Uint8Array(TASK_FILE_MAX_BYTES + 1))).toThrow(
      'Task file is larger than 1 MB, so the app leaves it unchanged.',
    );
  });
});
