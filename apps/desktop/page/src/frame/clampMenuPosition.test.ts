import { describe, expect, it } from 'vitest';
import { clampMenuPosition } from './clampMenuPosition';

const viewport = { width: 760, height: 560 };

describe('clampMenuPosition', () => {
  it('keeps a menu opened at the bottom-right corner inside, 8 px from the edges', () => {
    expect(clampMenuPosition(759, 559, 190, 230, viewport)).toEqual({ x: 562, y: 322 });
  });

  it('leaves a menu that fits where the pointer is', () => {
    expect(clampMenuPosition(100, 120, 190, 230, viewport)).toEqual({ x: 100, y: 120 });
  });

  it('counts a missing or broken coordinate as 8 and never goes above 8', () => {
    expect(clampMenuPosition(undefined, Number.NaN, 190, 230, viewport)).toEqual({ x: 8, y: 8 });
    expect(clampMenuPosition(-40, 3, 190, 230, viewport)).toEqual({ x: 8, y: 8 });
    expect(clampMenuPosition(300, 300, 190, 900, viewport)).toEqual({ x: 300, y: 8 });
  });
});
