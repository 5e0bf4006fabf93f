import { act, render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { isTextEntryTarget } from '../shared/isTextEntryTarget';
import { useStableCallback } from '../shared/useStableCallback';

describe('isTextEntryTarget', () => {
  it.each([
    ['<input>', true],
    ['<textarea></textarea>', true],
    ['<select></select>', true],
    ['<div contenteditable="true"><span id="t"></span></div>', true],
    ['<div contenteditable="false"><span id="t"></span></div>', false],
    ['<button></button>', false],
  ])('%s -> %s', (html, expected) => {
    document.body.innerHTML = html;
    const el = document.getElementById('t') ?? document.body.firstElementChild;
    expect(isTextEntryTarget(el)).toBe(expected);
  });

  it('is false for non-elements', () => {
    expect(isTextEntryTarget(null)).toBe(false);
    expect(isTextEntryTarget(window)).toBe(false);
  });
});

describe('useStableCallback', () => {
  it('keeps one identity and calls the latest function', () => {
    const seen: Array<() => number> = [];
    function Probe({ value }: { value: number }) {
      seen.push(useStableCallback(() => value));
      return null;
    }
    const { rerender } = render(<Probe value={1} />);
    act(() => rerender(<Probe value={2} />));
    expect(seen[0]).toBe(seen[seen.length - 1]);
    expect(seen[0]()).toBe(2);
  });
});
