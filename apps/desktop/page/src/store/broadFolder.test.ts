import { describe, expect, it } from 'vitest';
import { isBroadFolder } from './broadFolder';

describe('isBroadFolder', () => {
  it.each([
    ['C:\\', true],
    ['C:', true],
    ['D:\\Tasks', true],
    ['C:\\Users\\me', true],
    ['C:\\Users\\me\\', true],
    ['C:\\Users\\me\\Documents', true],
    ['D:\\Work\\Tasks', false],
    ['E:\\Data\\Sync\\OneDrive', true],
    ['/', true],
    ['//', true],
    ['/home', true],
    ['/home/me', true],
    ['/home/me/Documents', true],
    ['/home/me/Downloads/', true],
    ['/home/me/Tasks', false],
    ['/srv/data/Users/ann', true],
    ['/srv/data/Users/ann/work', false],
    ['', false],
    ['   ', false],
  ])('%j is broad: %s', (path, expected) => {
    expect(isBroadFolder(path)).toBe(expected);
  });
});
