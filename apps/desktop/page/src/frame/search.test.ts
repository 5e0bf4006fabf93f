import type { Task } from '@quillmark/core';
import { describe, expect, it } from 'vitest';
import { filterBySearch, matchesSearch, normalizeSearchQuery } from './search';

const task = (fields: Partial<Task>) => ({ title: '', notes: '', tags: [], ...fields });

describe('search', () => {
  it('folds and trims the query', () => {
    expect(normalizeSearchQuery('  Élan  ')).toBe('elan');
    expect(normalizeSearchQuery(undefined)).toBe('');
  });

  it.each([
    ['', task({ title: 'anything' }), true],
    ['   ', task({ title: 'anything' }), true],
    ['#', task({ tags: ['work'] }), true],
    ['#', task({ tags: [] }), false],
    ['# ', task({ title: '#' }), false],
    ['#Wo', task({ tags: ['work'] }), true],
    ['#wo', task({ tags: ['Working'] }), true],
    ['#ork', task({ tags: ['work'] }), false],
    ['#wo', task({ title: 'work out' }), false],
    ['élan', task({ title: 'Keep the Elan going' }), true],
    ['ELAN', task({ title: 'élan vital' }), true],
    ['milk', task({ title: 'shop', notes: 'buy Milk' }), true],
    ['milk', task({ title: 'shop', notes: 'buy bread' }), false],
    ['straße', task({ title: 'Hauptstrasse 5' }), true],
  ])('%j matches %j: %s', (query, subject, expected) => {
    expect(matchesSearch(subject, query)).toBe(expected);
  });

  it('filters a list and keeps its order', () => {
    const list = [
      task({ title: 'b tag', tags: ['x'] }),
      task({ title: 'a' }),
      task({ title: 'c', tags: ['y'] }),
    ];
    expect(filterBySearch(list, '#').map((entry) => entry.title)).toEqual(['b tag', 'c']);
    expect(filterBySearch(list, '')).toEqual(list);
  });

  it('matches the new texts of a task whose title, notes or tags changed in place', () => {
    const subject = task({ title: 'old', notes: 'plain', tags: ['home'] });
    expect(matchesSearch(subject, 'old')).toBe(true);
    subject.title = 'Nëw';
    subject.notes = 'Milk';
    subject.tags = ['work'];
    expect([matchesSearch(subject, 'old'), matchesSearch(subject, 'new')]).toEqual([false, true]);
    expect([matchesSearch(subject, 'milk'), matchesSearch(subject, 'plain')]).toEqual([
      true,
      false,
    ]);
    expect([matchesSearch(subject, '#wo'), matchesSearch(subject, '#ho')]).toEqual([true, false]);
  });
});
