import { describe, expect, it } from 'vitest';
import { conflictCopyCandidate, trashCandidate, trashTimeOf } from './index';

describe('conflictCopyCandidate', () => {
  it.each([
    ['2025-01-05-call-bank--k3j9x0aa.md', 1, '2025-01-05-call-bank--k3j9x0aa.conflict-1700.md'],
    ['2025-01-05-call-bank--k3j9x0aa.md', 2, '2025-01-05-call-bank--k3j9x0aa.conflict-1700-2.md'],
    ['notes.v2.txt', 3, 'notes.v2.conflict-1700-3.txt'],
    ['.hidden', 1, '.hidden.conflict-1700.md'],
    ['plain', 1, 'plain.conflict-1700.md'],
  ])('%s, try %i: %s', (name, attempt, expected) => {
    expect(conflictCopyCandidate(name, 1700, attempt)).toBe(expected);
  });
});

describe('trashCandidate', () => {
  it.each([
    ['a--k3j9x0aa.md', 1, 'a--k3j9x0aa--deleted-1714557600000.md'],
    ['a--k3j9x0aa.md', 2, 'a--k3j9x0aa--deleted-1714557600000-2.md'],
    ['A.MD', 1, 'A.MD--deleted-1714557600000.md'],
  ])('%s, try %i: %s', (name, attempt, expected) => {
    expect(trashCandidate(name, 1714557600000, attempt)).toBe(expected);
  });

  it('gives names whose deletion time the trash list reads back', () => {
    expect(trashTimeOf(trashCandidate('a.md', 1714557600000, 3))).toBe('2024-05-01T10:00:00.000Z');
  });
});
