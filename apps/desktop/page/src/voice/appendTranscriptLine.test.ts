import { describe, expect, it } from 'vitest';
import { appendTranscriptLine } from './appendTranscriptLine';

describe('appendTranscriptLine', () => {
  it.each([
    ['', '  call   mom ', 'call mom'],
    ['Pay rent  \n', 'call\tmom', 'Pay rent\ncall mom'],
    ['Pay rent  ', '   ', 'Pay rent'],
  ])('%j + %j gives %j', (previous, transcript, expected) => {
    expect(appendTranscriptLine(previous, transcript)).toBe(expected);
  });
});
