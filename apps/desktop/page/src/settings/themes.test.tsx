import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { quickAddChoices } from './quickAddChoices';
import { textScale } from './textSizes';
import { resolveTheme, systemPrefersDark } from './themes';
import { useSystemDarkScheme } from './useSystemDarkScheme';

function fakeMatchMedia(initial: boolean) {
  const listeners = new Set<() => void>();
  const query = {
    matches: initial,
    addEventListener: (_: string, listener: () => void) => listeners.add(listener),
    removeEventListener: (_: string, listener: () => void) => listeners.delete(listener),
  };
  window.matchMedia = vi.fn(() => query as unknown as MediaQueryList);
  return {
    set(value: boolean) {
      query.matches = value;
      listeners.forEach((listener) => listener());
    },
    listeners,
  };
}

describe('themes', () => {
  const original = window.matchMedia;
  afterEach(() => {
    window.matchMedia = original;
  });

  it('resolves the system theme by the preference', () => {
    expect(resolveTheme('system', true)).toBe('dark');
    expect(resolveTheme('system', false)).toBe('light');
    expect(resolveTheme('high_contrast', false)).toBe('high_contrast');
  });

  it('counts a window without media queries as dark', () => {
    window.matchMedia = undefined as unknown as typeof window.matchMedia;
    expect(systemPrefersDark()).toBe(true);
  });

  it('follows the colour-scheme query and stops listening on unmount', () => {
    const media = fakeMatchMedia(false);
    const { result, unmount } = renderHook(() => useSystemDarkScheme());
    expect(result.current).toBe(false);
    act(() => media.set(true));
    expect(result.current).toBe(true);
    unmount();
    expect(media.listeners.size).toBe(0);
  });
});

describe('text scale and Quick Add choices', () => {
  it.each([
    ['default', 1],
    ['large', 1.15],
    ['larger', 1.3],
    ['largest', 1.5],
    ['gigantic', 1],
  ])('%s scales by %s', (id, scale) => {
    expect(textScale(id)).toBe(scale);
  });

  it('lists the choices with the default first and Off last', () => {
    expect(quickAddChoices(false)).toEqual([
      { value: 'ctrl+shift+n', label: 'Ctrl+Shift+N' },
      { value: 'ctrl+shift+space', label: 'Ctrl+Shift+Space' },
      { value: 'ctrl+shift+f9', label: 'Ctrl+Shift+F9' },
      { value: 'off', label: 'Off' },
    ]);
    expect(quickAddChoices(true).map((choice) => choice.label)).toEqual([
      '⌃⌥Space',
      '⌃⌥N',
      '⌃⇧Space',
      'Off',
    ]);
  });
});
