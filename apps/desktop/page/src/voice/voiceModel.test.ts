import { describe, expect, it } from 'vitest';
import { downloadPercent, downloadProgress, voiceModelFromAnswer } from './voiceModel';

const size = 190_085_487;

describe('voice model state', () => {
  it('reads an answer as a known state and fills what is missing', () => {
    expect(
      voiceModelFromAnswer({
        supported: true,
        installed: true,
        downloading: false,
        received: 5,
        total: size,
      }),
    ).toEqual({
      known: true,
      supported: true,
      installed: true,
      downloading: false,
      received: 5,
      total: size,
    });
    expect(voiceModelFromAnswer(null)).toEqual({
      known: true,
      supported: false,
      installed: false,
      downloading: false,
      received: 0,
      total: 0,
    });
  });

  it.each([
    [
      [1, 2],
      [1, 2],
    ],
    [
      [0, 0],
      [0, 0],
    ],
    [{ received: 1, total: 2 }, [0, 0]],
    [[1], [0, 0]],
    [
      ['1', 2],
      [0, 0],
    ],
    [
      [1, Number.NaN],
      [0, 0],
    ],
    [null, [0, 0]],
  ])('progress payload %j is %j', (payload, expected) => {
    expect(downloadProgress(payload)).toEqual(expected);
  });

  it.each([
    [Math.floor(size / 2) - 1, size, 49],
    [0, size, 0],
    [size, size, 100],
    [size * 2, size, 100],
    [5, 0, 0],
  ])('%d of %d is %d%%', (received, total, percent) => {
    expect(downloadPercent(received, total)).toBe(percent);
  });
});
