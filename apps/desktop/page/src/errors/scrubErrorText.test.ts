import { describe, expect, it } from 'vitest';
import { scrubErrorText } from './scrubErrorText';

describe('scrubErrorText', () => {
  it.each([
    ['Failed to read C:\\Users\\pat\\Tasks\\a.md.', 'Failed to read <path>.'],
    ['Tasks/active/buy-milk.md is invalid', '<task file> is invalid'],
    ['Cannot read C:\\Users\\pat\\Documents\\Tasks\\active\\x.md', 'Cannot read <path>'],
    ['open \\\\server\\share\\Tasks\\x.md, then', 'open <path>, then'],
    ['(D:/vault/a.md)', '(<path>)'],
    ['ARCHIVE/2024/old.MD gone', '<task file> gone'],
    ['no path here: a/b, 1 / 2, and/or 50/50', 'no path here: a/b, 1 / 2, and/or 50/50'],
    [null, ''],
    [undefined, ''],
    [42, '42'],
  ])('%j becomes %j', (input, output) => {
    expect(scrubErrorText(input)).toBe(output);
  });

  it.each([
    ['Failed to read /home/pat/Tasks/active/a.md.', 'Failed to read <path>.'],
    ["ENOENT: open '/home/pat/My Tasks/x.md'", "ENOENT: open '<path>'"],
    ['not found: ~/Documents/Quillmark AI/Tasks/x.md', 'not found: <path>'],
    ['see ~pat/notes.txt, please', 'see <path>, please'],
    ['at file:///home/pat/vault/Tasks/x.md.', 'at <path>.'],
    ['(FILE://localhost/tmp/a.md)', '(<path>)'],
    ['folder /media/usb', 'folder <path>'],
    ['/home/pat/My Tasks/buy milk.md is bad', '<path> is bad'],
    [
      'Error opening file “/home/pat/vault/a.md”: No such file',
      'Error opening file “<path>”: No such file',
    ],
  ])('removes the Linux path in %j', (input, output) => {
    expect(scrubErrorText(input)).toBe(output);
  });

  it('keeps web addresses and stack locations readable', () => {
    const stack = 'render@app://main/assets/index.js:12:34\nat https://example.com/a/b (x)';
    expect(scrubErrorText(stack)).toBe(stack);
  });

  it('does not touch its own markers when run twice', () => {
    const once = scrubErrorText('read /home/pat/a.md and C:\\x\\y.md');
    expect(scrubErrorText(once)).toBe(once);
    expect(once).toBe('read <path> and <path>');
  });
});
