import { serializeTaskFile } from '@quillmark/markdown-store';
import { describe, expect, it } from 'vitest';
import { parseTaskFiles } from './taskFileList';

const text = [
  '---',
  'id: a',
  'title: T',
  'project: home # mine',
  'ai:',
  '  score: 0.5',
  '  classified: true',
  '---',
  '',
  '# T',
  '',
].join('\n');

describe('parseTaskFiles', () => {
  it('keeps the front matter of a file as text and writes its unknown keys back', () => {
    const [task] = parseTaskFiles([{ path: 'Tasks/active/a.md', content: text }], []).tasks;
    expect(Object.keys(task.frontmatter)).toEqual([]);
    const saved = serializeTaskFile({ ...task, quadrant: 3 }, task.frontmatter);
    expect(saved).toContain('\nproject: home # mine\n');
    expect(saved).toContain('\nquadrant: 3\n');
    expect(saved).toMatch(/\nai:\n {2}score: 0\.5\n {2}classified: true\n/);
  });
});
