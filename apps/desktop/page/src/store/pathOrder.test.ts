import { expect, it } from 'vitest';
import { comparePaths } from './pathOrder';

it('orders paths as their UTF-8 bytes do', () => {
  const paths = ['b', '\u{1F600}', 'ab', '\uFFFD', 'a', 'a\u{1F600}', 'a\uFFFD', ''];
  const utf8 = (text: string) => [...new TextEncoder().encode(text)];
  const byBytes = [...paths].sort((x, y) => {
    const [a, b] = [utf8(x), utf8(y)];
    for (let at = 0; at < Math.min(a.length, b.length); at += 1) {
      if (a[at] !== b[at]) return a[at] - b[at];
    }
    return a.length - b.length;
  });
  expect([...paths].sort(comparePaths)).toEqual(byBytes);
  expect(byBytes.indexOf('\uFFFD')).toBeLessThan(byBytes.indexOf('\u{1F600}'));
});
