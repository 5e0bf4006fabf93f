import { generalProfile, normalizeTask, type MatrixProfile } from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import { defaultTranslator } from '../texts/translator';
import { contextMenuEntries, type MenuEntry } from './contextMenuEntries';

const t = defaultTranslator.t;
const work: MatrixProfile = { id: 'work', name: 'Work', template: 'work', createdAt: '' };

function labels(entries: MenuEntry[]): string[] {
  return entries.map((entry) => (entry.kind === 'separator' ? '---' : entry.label));
}

describe('contextMenuEntries', () => {
  it('starts a completed task with "Mark as not done" and an active one with "Edit"', () => {
    const done = normalizeTask({
      id: 'a',
      title: 'A',
      quadrant: 1,
      completed: true,
      status: 'completed',
    });
    const open = normalizeTask({ id: 'b', title: 'B', quadrant: 1 });
    expect(labels(contextMenuEntries(done, [generalProfile()], t))[0]).toBe('Mark as not done');
    expect(labels(contextMenuEntries(open, [generalProfile()], t))).toEqual([
      'Edit',
      'Notes',
      'Date & reminder',
      'Tags & priority',
      '---',
      'Open task file',
      'Show in folder',
      '---',
      'Move to',
      'Q2 · Schedule',
      'Q3 · Delegate',
      'Q4 · Eliminate',
      '---',
      'Delete',
    ]);
  });

  it('leaves out the file entries where no desktop folder can open the file', () => {
    const task = normalizeTask({ id: 'b', title: 'B', quadrant: 4 });
    expect(labels(contextMenuEntries(task, [generalProfile()], t, false))).toEqual([
      'Edit',
      'Notes',
      'Date & reminder',
      'Tags & priority',
      '---',
      'Move to',
      'Q1 · Do First',
      'Q2 · Schedule',
      'Q3 · Delegate',
      '---',
      'Delete',
    ]);
  });

  it('lists the other quadrants and no matrix for a task of the only matrix', () => {
    const task = normalizeTask({ id: 'a', title: 'A', quadrant: 2 });
    const moves = contextMenuEntries(task, [generalProfile()], t).filter(
      (entry) => entry.kind === 'item' && entry.action.startsWith('move'),
    );
    expect(moves.map((entry) => entry.kind === 'item' && entry.ariaLabel)).toEqual([
      'Move to Q1 Do First',
      'Move to Q3 Delegate',
      'Move to Q4 Eliminate',
    ]);
  });

  it('lists the other matrices in profile order', () => {
    const task = normalizeTask({ id: 'a', title: 'A', quadrant: 2, matrixId: 'work' });
    const entries = contextMenuEntries(task, [generalProfile(), work], t);
    const matrixMoves = entries.filter(
      (entry) => entry.kind === 'item' && entry.action === 'moveMatrix',
    );
    expect(matrixMoves).toEqual([
      expect.objectContaining({
        label: 'General',
        ariaLabel: 'Move to General matrix',
        matrixId: 'general',
      }),
    ]);
    const last = entries[entries.length - 1];
    expect(last).toEqual(expect.objectContaining({ action: 'delete', danger: true }));
  });
});
