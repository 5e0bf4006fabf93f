import { describe, expect, it } from 'vitest';
import { welcomeExampleInputs } from './welcomeExamples';

describe('welcomeExampleInputs', () => {
  it('gives four manual tasks, due tomorrow, none, today and none', () => {
    const inputs = welcomeExampleInputs(new Date(2026, 1, 28, 23, 30));
    expect(inputs).toEqual([
      {
        title: 'Pay rent',
        quadrant: 1,
        originalText: 'Pay rent tomorrow',
        source: 'manual',
        due: '2026-03-01',
      },
      {
        title: 'Book my annual checkup',
        quadrant: 2,
        originalText: 'Book my annual checkup',
        source: 'manual',
        due: '',
      },
      {
        title: 'Pick up the dry cleaning',
        quadrant: 3,
        originalText: 'Pick up the dry cleaning today',
        source: 'manual',
        due: '2026-02-28',
      },
      {
        title: "Reorganize my phone's home screen",
        quadrant: 4,
        originalText: "Reorganize my phone's home screen",
        source: 'manual',
        due: '',
      },
    ]);
  });
});
