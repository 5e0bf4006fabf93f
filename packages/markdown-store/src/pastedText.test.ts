import { describe, expect, it } from 'vitest';
import { normalizeTask } from '@quillmark/core';
import { frontmatterBlocks, parseTaskFile, serializeTaskFile } from './index';

// Text pasted from e-mails or model answers must never change the shape of a task file.
const clock = () => new Date('2024-05-02T12:00:00.000Z');
const save = (fields: Record<string, unknown>) => {
  const task = normalizeTask({ id: 'a', ...fields }, clock);
  const text = serializeTaskFile(task);
  return { task, text, read: parseTaskFile(text, 'p.md', clock) };
};
const frontKeys = (text: string) =>
  frontmatterBlocks(text.slice(4, text.indexOf('\n---\n', 4))).map((b) => b.key);
const PLAIN_KEYS = frontKeys(save({}).text);

describe('pasted text', () => {
  it.each(['null', '007', 'a: b', '- x', '"q"', '#x', 'true', '[a]', '~', '---', '|'])(
    'the title %j round-trips',
    (title) => {
      const { text, read } = save({ title });
      expect(read.title).toBe(title);
      expect(frontKeys(text)).toEqual(PLAIN_KEYS);
    },
  );

  it('keeps a front-matter-like title on one line', () => {
    const { text, read } = save({ title: 'A\n---\nstatus: completed' });
    expect(read).toMatchObject({ title: 'A --- status: completed', status: 'active' });
    expect(text).toContain('\ntitle: "A --- status: completed"\n');
    expect(text).toContain('\n# A --- status: completed\n');
  });

  it('keeps tags with line breaks and markers as they are', () => {
    const tags = ['a\n---\nb', 'status: completed', '- x', '\r\n'];
    const { text, read } = save({ tags });
    expect(read.tags).toEqual(tags);
    expect(frontKeys(text)).toEqual(PLAIN_KEYS);
  });

  it('keeps notes with separators and front-matter-like lines in the body', () => {
    const notes = '---\nid: other\nstatus: completed\n---\n\n# A heading\n- item';
    const { read } = save({ title: 'T', notes });
    expect(read).toMatchObject({ id: 'a', status: 'active', title: 'T', notes });
  });

  it('keeps a capture text with many lines in the ai details', () => {
    const originalText = 'Buy milk\n---\nid: x\n\n# Call mum';
    const { text, read } = save({ ai: { classified: true, originalText } });
    expect(read.ai.originalText).toBe(originalText);
    expect(frontKeys(text)).toEqual(PLAIN_KEYS);
  });
});
