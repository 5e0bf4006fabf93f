import { describe, expect, it } from 'vitest';
import { firstRunTourDue } from './firstRunTour';

const due = { folderTried: true, tourDone: false, taskCount: 0, dialogShown: false };

describe('firstRunTourDue', () => {
  it.each([
    ['all conditions hold', {}, true],
    ['the first folder attempt still runs', { folderTried: false }, false],
    ['the tour is done', { tourDone: true }, false],
    ['a task is loaded', { taskCount: 1 }, false],
    ['another dialog is shown', { dialogShown: true }, false],
  ])('%s', (_, change, expected) => {
    expect(firstRunTourDue({ ...due, ...change })).toBe(expected);
  });
});
