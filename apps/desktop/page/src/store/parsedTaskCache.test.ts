import { normalizeTask } from '@quillmark/core';
import { serializeTaskFile } from '@quillmark/markdown-store';
import { describe, expect, it } from 'vitest';
import { ParsedTaskCache } from './parsedTaskCache';
import { parseTaskFiles, type ReadTaskFile } from './taskFileList';

const text = (title: string) =>
  serializeTaskFile(
    normalizeTask({ id: `id-${title}`, title, createdAt: '2025-01-05T10:00:00.000Z' }),
  );
const file = (path: string, title: string, hash = `h-${title}`, mtimeMs = 1): ReadTaskFile => ({
  path,
  content: text(title),
  contentHash: hash,
  mtimeMs,
});

describe('parsing task files with a cache', () => {
  it('gives the same task objects for unchanged files and parses changed ones again', () => {
    const cache = new ParsedTaskCache();
    const first = parseTaskFiles(
      [file('Tasks/active/a.md', 'a'), file('Tasks/active/b.md', 'b')],
      [],
      cache,
    );
    const again = parseTaskFiles(
      [file('Tasks/active/a.md', 'a'), file('Tasks/active/b.md', 'b2', 'h-b2')],
      [],
      cache,
    );
    expect(again.tasks[0]).toBe(first.tasks[0]);
    expect(again.tasks[1]).not.toBe(first.tasks[1]);
    expect(again.tasks[1]).toMatchObject({ title: 'b2', contentHash: 'h-b2' });
  });

  it.each([
    ['a new time', file('Tasks/active/a.md', 'a', 'h-a', 2)],
    ['a new hash', file('Tasks/active/a.md', 'a', 'h-other')],
    ['no hash and another text', { ...file('Tasks/active/a.md', 'x', ''), contentHash: '' }],
  ])('parses a file again for %s', (_name, changed) => {
    const cache = new ParsedTaskCache();
    const before = parseTaskFiles(
      [{ ...file('Tasks/active/a.md', 'a'), contentHash: changed.contentHash === '' ? '' : 'h-a' }],
      [],
      cache,
    );
    expect(parseTaskFiles([changed], [], cache).tasks[0]).not.toBe(before.tasks[0]);
  });

  it('keeps a file without a hash while its text is the same, and forgets files gone', () => {
    const cache = new ParsedTaskCache();
    const plain = { ...file('Tasks/active/a.md', 'a'), contentHash: '' };
    const first = parseTaskFiles([plain, file('Tasks/active/b.md', 'b')], [], cache);
    expect(parseTaskFiles([{ ...plain }], [], cache).tasks[0]).toBe(first.tasks[0]);
    expect(cache.size).toBe(1);
  });

  it('takes a task noted after a save for the file the save wrote', () => {
    const cache = new ParsedTaskCache();
    const saved = normalizeTask({ id: 'id-s', title: 's' });
    cache.keep({ path: 'Tasks/active/s.md', content: '', contentHash: 'h-s', mtimeMs: 7 }, saved);
    const read = parseTaskFiles([file('Tasks/active/s.md', 's', 'h-s', 7)], [], cache);
    expect(read.tasks[0]).toBe(saved);
  });
});
