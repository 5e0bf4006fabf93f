import type { Task } from '@quillmark/core';
import { act, cleanup, fireEvent, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { DropTarget } from './boardTypes';
import { QuadrantSection } from './QuadrantSection';
import { boardCallbacks, task } from './testing/viewFixtures';

afterEach(cleanup);

const a = task({ id: 'a', title: 'Alpha', quadrant: 2, position: 0 });
const b = task({ id: 'b', title: 'Beta', quadrant: 2, position: 1 });

function renderSection(
  tasks: Task[],
  {
    dropTarget = null,
    inlineAddOpen = false,
  }: { dropTarget?: DropTarget | null; inlineAddOpen?: boolean } = {},
) {
  const callbacks = boardCallbacks();
  const view = render(
    <QuadrantSection
      quadrant={2}
      tasks={tasks}
      inlineAddOpen={inlineAddOpen}
      dropTarget={dropTarget}
      expandedNotes={new Set()}
      editingTaskId={null}
      animatingTaskId={null}
      today="2025-03-12"
      onMove={() => {}}
      onDragTarget={() => {}}
      {...callbacks}
    />,
  );
  const section = view.container.querySelector('section.quadrant') as HTMLElement;
  const stack = () =>
    [...section.querySelector('.task-stack')!.children].map((el) =>
      el.classList.contains('task-row')
        ? el.getAttribute('data-task-id')
        : el.className.split(' ')[0],
    );
  return { ...view, section, stack, callbacks };
}

const target = (placement: DropTarget['placement'], anchorTaskId: string): DropTarget => ({
  destinationQuadrant: 2,
  destinationIndex: 0,
  anchorTaskId,
  placement,
});

describe('QuadrantSection', () => {
  it('draws the header with glyph, names, count and add button', () => {
    const { section, getByRole, callbacks } = renderSection([a, b]);
    expect(section.getAttribute('data-quadrant')).toBe('2');
    expect(section.style.getPropertyValue('--q')).toBe('var(--q2)');
    expect(section.querySelector('.quadrant-glyph')!.getAttribute('data-lit')).toBe('2');
    expect(section.querySelector('.quadrant-heading strong')!.textContent).toBe('Schedule');
    expect(section.querySelector('.quadrant-heading')!.textContent).toContain(
      'Not Urgent & Important',
    );
    expect(section.querySelector('.task-count')!.textContent).toBe('2');
    const add = getByRole('button', { name: 'Add task to Schedule' });
    expect(add.className).toBe('hit-target quadrant-add');
    expect(add.getAttribute('title')).toBe('Add a new task');
    fireEvent.click(add);
    expect(callbacks.onBeginAdd).toHaveBeenCalledWith(2);
  });

  it.each([
    ['no drop target', null, ['a', 'b']],
    ['before the first row', target('before', 'a'), ['task-drop-indicator', 'a', 'b']],
    ['before the second row', target('before', 'b'), ['a', 'task-drop-indicator', 'b']],
    ['after the last row', target('after', 'b'), ['a', 'b', 'task-drop-indicator']],
  ])('stacks the rows with %s', (_name, dropTarget, expected) => {
    const { stack, section } = renderSection([a, b], { dropTarget });
    expect(stack()).toEqual(expected);
    expect(section.classList.contains('is-drop-target')).toBe(dropTarget !== null);
  });

  it('shows the hint in an empty quadrant, the indicator on an empty drop and the field last', () => {
    expect(renderSection([]).stack()).toEqual(['quadrant-empty-hint']);
    cleanup();
    expect(renderSection([], { dropTarget: target('empty', '') }).stack()).toEqual([
      'quadrant-empty-hint',
      'task-drop-indicator',
    ]);
    cleanup();
    expect(renderSection([], { inlineAddOpen: true }).stack()).toEqual(['inline-task-input']);
    cleanup();
    expect(renderSection([a], { inlineAddOpen: true }).stack()).toEqual(['a', 'inline-task-input']);
  });

  it('opens the inline add on a double click on its background only', () => {
    const { section, callbacks } = renderSection([a]);
    fireEvent.doubleClick(section.querySelector('.task-title')!);
    fireEvent.doubleClick(section.querySelector('.quadrant-add')!);
    fireEvent.doubleClick(section.querySelector('.done-check')!);
    fireEvent.doubleClick(section.querySelector('.task-stack')!, { button: 2 });
    expect(callbacks.onBeginAdd).not.toHaveBeenCalled();
    fireEvent.doubleClick(section.querySelector('.task-stack')!);
    fireEvent.doubleClick(section.querySelector('.quadrant-heading')!);
    expect(callbacks.onBeginAdd).toHaveBeenCalledTimes(2);
    expect(callbacks.onBeginAdd).toHaveBeenCalledWith(2);
  });

  describe('a long quadrant', () => {
    const many = Array.from({ length: 500 }, (_, i) =>
      task({ id: `t${i}`, title: `Task ${i}`, quadrant: 2, position: i }),
    );
    const rendered = (section: HTMLElement) =>
      [...section.querySelectorAll('[data-task-id]')].map((row) =>
        Number(row.getAttribute('data-row-index')),
      );

    it('renders only the rows near the view, the rest as gaps, and tells the whole count', () => {
      const { section } = renderSection(many);
      const places = rendered(section);
      expect(places.length).toBeGreaterThan(10);
      expect(places.length).toBeLessThan(80);
      expect(places).toEqual(places.map((_, i) => i));
      expect(section.querySelectorAll('.task-row-gap')).toHaveLength(1);
      expect(section.querySelector('.task-stack')!.getAttribute('data-row-count')).toBe('500');
      expect(section.querySelector('.task-count')!.textContent).toBe('500');
    });

    it('keeps the focused row rendered, in its place, when the view scrolls away', async () => {
      const { section } = renderSection(many);
      const row = section.querySelector<HTMLElement>('[data-task-id="t3"]')!;
      row.focus();
      const scroll = section.querySelector<HTMLElement>('.task-scroll')!;
      scroll.scrollTop = 46 * 300;
      fireEvent.scroll(scroll);
      await act(() => new Promise<void>((done) => requestAnimationFrame(() => done())));
      const places = rendered(section);
      expect(places[0]).toBe(3);
      expect(places.slice(1).every((place) => place > 250 && place < 350)).toBe(true);
      expect(document.activeElement).toBe(row);
      expect(section.querySelectorAll('.task-row-gap')).toHaveLength(3);
    });
  });
});
