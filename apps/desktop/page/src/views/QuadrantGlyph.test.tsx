import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { QuadrantGlyph } from './QuadrantGlyph';
import { quadrantMeta } from './quadrantMeta';

afterEach(cleanup);

describe('QuadrantGlyph', () => {
  it('lights one quadrant and marks the others dim', () => {
    const { container } = render(<QuadrantGlyph lit={3} />);
    const glyph = container.querySelector('span')!;
    expect(glyph.className).toBe('quadrant-glyph');
    expect(glyph.getAttribute('data-lit')).toBe('3');
    expect(glyph.getAttribute('aria-hidden')).toBe('true');
    expect(glyph.style.getPropertyValue('--glyph-size')).toBe('12px');
    const dots = [...glyph.querySelectorAll('i')];
    expect(dots.map((dot) => dot.style.getPropertyValue('--q'))).toEqual([
      'var(--q1)',
      'var(--q2)',
      'var(--q3)',
      'var(--q4)',
    ]);
    expect(dots.map((dot) => dot.classList.contains('is-lit'))).toEqual([
      false,
      false,
      true,
      false,
    ]);
  });

  it('lights every dot when none is chosen and grows large from 16 px', () => {
    const { container } = render(<QuadrantGlyph size={16} />);
    const glyph = container.querySelector('span')!;
    expect(glyph.className).toBe('quadrant-glyph is-large');
    expect(glyph.hasAttribute('data-lit')).toBe(false);
    expect(glyph.style.getPropertyValue('--glyph-size')).toBe('16px');
    expect(glyph.querySelectorAll('i.is-lit')).toHaveLength(4);
  });
});

describe('quadrantMeta', () => {
  it('is frozen and reads its names from the catalogue', () => {
    expect(Object.isFrozen(quadrantMeta)).toBe(true);
    expect(Object.isFrozen(quadrantMeta[1])).toBe(true);
    expect([1, 2, 3, 4].map((q) => quadrantMeta[q as 1].action)).toEqual([
      'Do First',
      'Schedule',
      'Delegate',
      'Eliminate',
    ]);
    expect(quadrantMeta[2].label).toBe('Not Urgent & Important');
    expect(quadrantMeta[4]).toMatchObject({ id: 4, accent: '#95E1D3', color: 'var(--q4)' });
  });
});
