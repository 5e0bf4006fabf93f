import { afterEach, describe, expect, it } from 'vitest';
import { focusIsLost, focusTasksOrHome, keepRowFocus, viewHome } from './viewFocus';

afterEach(() => {
  document.body.innerHTML = '';
});

// A board with one quadrant's stack of rows, each with a done check.
function board(ids: string[], extra = ''): HTMLElement {
  document.body.innerHTML = `
    <section class="matrix-grid" data-focus-home tabindex="-1"><div class="task-stack">
      ${ids
        .map(
          (id) =>
            `<article data-task-id="${id}" tabindex="0"><button class="done-check"></button></article>`,
        )
        .join('')}
    </div></section>${extra}<input id="elsewhere" />`;
  return document.querySelector('.matrix-grid') as HTMLElement;
}
const row = (id: string) => document.querySelector(`[data-task-id="${id}"]`) as HTMLElement;

describe('view focus', () => {
  it('counts the page, a removed element and a disabled control as lost focus', () => {
    board(['a']);
    (document.activeElement as HTMLElement | null)?.blur();
    expect(focusIsLost()).toBe(true);
    row('a').focus();
    expect(focusIsLost()).toBe(false);
    const check = row('a').querySelector('button') as HTMLButtonElement;
    check.focus();
    check.disabled = true;
    expect(focusIsLost()).toBe(true);
  });

  it.each([
    ['the first row', ['a', 'b'], '', 'a'],
    [
      'the guide start control without rows',
      [],
      '<div data-focus-home><button data-focus-start id="start"></button></div>',
      'start',
    ],
    ['the view itself without rows or guide', [], '', 'grid'],
  ])('rests on %s', (_name, ids, extra, expected) => {
    const grid = board(ids, extra);
    grid.id = 'grid';
    expect(viewHome()?.getAttribute('data-task-id') ?? viewHome()?.id).toBe(expected);
  });

  it('takes a lost focus to the first shown task, else home; leaves a held focus alone', () => {
    board(['a', 'b']);
    focusTasksOrHome(['gone', 'b']);
    expect(document.activeElement).toBe(row('b'));
    (document.activeElement as HTMLElement).blur();
    focusTasksOrHome(['gone']);
    expect(document.activeElement).toBe(row('a'));
    const elsewhere = document.getElementById('elsewhere') as HTMLElement;
    elsewhere.focus();
    focusTasksOrHome(['b']);
    expect(document.activeElement).toBe(elsewhere);
  });

  it.each([
    ['b', 'c'],
    ['c', 'b'],
  ])('after row %s goes away focus goes to its neighbour %s', (gone, expected) => {
    board(['a', 'b', 'c']);
    row(gone).focus();
    const keep = keepRowFocus(row(gone), '.done-check');
    row(gone).remove();
    keep();
    expect(document.activeElement).toBe(row(expected));
  });

  it('goes back to the control used when the row stays, and home when no row is left', () => {
    board(['a']);
    const keep = keepRowFocus(row('a'), '.done-check');
    keep();
    expect(document.activeElement).toBe(row('a').querySelector('.done-check'));
    const grid = board(['a']);
    const keepLast = keepRowFocus(row('a'), '.done-check');
    row('a').remove();
    keepLast();
    expect(document.activeElement).toBe(grid);
  });

  it('moves nothing when the user has gone on', () => {
    board(['a', 'b']);
    const keep = keepRowFocus(row('a'), '.done-check');
    row('a').remove();
    const elsewhere = document.getElementById('elsewhere') as HTMLElement;
    elsewhere.focus();
    keep();
    expect(document.activeElement).toBe(elsewhere);
  });
});
