import { readdirSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const folder = dirname(fileURLToPath(import.meta.url));
const sheetNames = readdirSync(folder).filter((name) => name.endsWith('.css'));
const read = (name: string) =>
  readFileSync(join(folder, name), 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');

// Custom properties declared directly in the rule whose selector is exactly `selector`.
function tokensOf(css: string, selector: string): Map<string, string> {
  const tokens = new Map<string, string>();
  const rule = /([^{}]+)\{([^{}]*)\}/g;
  for (let match = rule.exec(css); match; match = rule.exec(css)) {
    if (match[1].trim() !== selector) continue;
    for (const declaration of match[2].split(';')) {
      const found = /^\s*(--[\w-]+)\s*:\s*([\s\S]+?)\s*$/.exec(declaration);
      if (found) tokens.set(found[1], found[2]);
    }
  }
  return tokens;
}

const themeSelectors = {
  dark: '.desktop-shell',
  light: ".desktop-shell[data-theme='light']",
  high_contrast: ".desktop-shell[data-theme='high_contrast']",
} as const;
const themeCss = read('tokens.css') + read('themes.css');
const themes = Object.fromEntries(
  Object.entries(themeSelectors).map(([id, selector]) => [id, tokensOf(themeCss, selector)]),
) as Record<keyof typeof themeSelectors, Map<string, string>>;

function channels(color: string): [number, number, number] {
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})(?:[0-9a-f]{2})?$/i.exec(color);
  if (!hex) throw new Error(`not an opaque hex colour: ${color}`);
  const digits = hex[1].length === 3 ? [...hex[1]].map((d) => d + d).join('') : hex[1];
  return [0, 2, 4].map((at) => parseInt(digits.slice(at, at + 2), 16) / 255) as [
    number,
    number,
    number,
  ];
}

function luminance(color: string): number {
  const [r, g, b] = channels(color).map((c) =>
    c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4,
  );
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a: string, b: string): number {
  const [high, low] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (high + 0.05) / (low + 0.05);
}

describe('themes', () => {
  it('every theme defines the same tokens as the base', () => {
    const base = [...themes.dark.keys()].sort();
    expect(base.length).toBeGreaterThan(40);
    for (const id of ['light', 'high_contrast'] as const) {
      const names = [...themes[id].keys()].filter((name) => name !== '--ink').sort();
      expect(names, id).toEqual(base);
    }
    expect(themes.light.get('--ink')).toBe('0, 0, 0');
  });

  it('every theme has four distinct quadrant colours', () => {
    for (const [id, tokens] of Object.entries(themes)) {
      const colours = ['--q1', '--q2', '--q3', '--q4'].map((name) => tokens.get(name));
      for (const colour of colours) expect(colour, id).toMatch(/^#[0-9a-f]{6}$/i);
      expect(new Set(colours).size, id).toBe(4);
    }
  });

  it.each(Object.keys(themeSelectors) as (keyof typeof themeSelectors)[])(
    'text in the %s theme reaches 4.5:1 on its surfaces',
    (id) => {
      const token = (name: string) => themes[id].get(name) ?? '';
      const texts = [
        '--text',
        '--secondary',
        '--muted',
        '--alert-text',
        '--today-text',
        '--danger-text',
        '--warning-text',
        '--q1',
        '--q2',
        '--q3',
        '--q4',
      ];
      for (const text of texts) {
        for (const surface of ['--bg-card', '--bg-panel', '--frame-bg']) {
          const ratio = contrast(token(text), token(surface));
          expect(ratio, `${text} on ${surface}`).toBeGreaterThanOrEqual(4.5);
        }
      }
      expect(contrast(token('--primary-text'), token('--accent-fill'))).toBeGreaterThanOrEqual(4.5);
    },
  );
});

describe('stylesheet', () => {
  it('index imports every sheet of the folder', () => {
    const imported = [...read('index.css').matchAll(/@import '\.\/([\w.-]+\.css)'/g)].map(
      (match) => match[1],
    );
    expect(imported.sort()).toEqual(sheetNames.filter((name) => name !== 'index.css').sort());
  });

  it('every font size follows the text scale', () => {
    for (const name of sheetNames) {
      const sizes = [...read(name).matchAll(/font-size:\s*([^;]+);/g)].map((match) => match[1]);
      for (const size of sizes) {
        expect(size, name).toMatch(/^(inherit|calc\(\d+(\.\d+)?px \* var\(--text-scale, 1\)\))$/);
      }
    }
  });
});
