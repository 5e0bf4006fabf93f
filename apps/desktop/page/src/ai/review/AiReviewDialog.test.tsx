import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../dialogs/testing';
import type { AiDraftItem } from '../aiDraft';
import { AiReviewDialog } from './AiReviewDialog';

afterEach(cleanup);

function draft(fields: Partial<AiDraftItem>): AiDraftItem {
  return {
    title: 'Task',
    quadrant: 1,
    confidence: 0.8,
    reason: 'why',
    sourceId: 1,
    originalText: 'the capture line',
    provider: 'gemini',
    model: 'm',
    ...fields,
  };
}

const items = [
  draft({ title: 'Pay rent', quadrant: 1, sourceId: 1, due: '2026-12-18', dueTime: '09:00' }),
  draft({ title: 'Call mom', quadrant: 2, sourceId: 2 }),
  draft({ title: '   ', sourceId: 3 }),
];

const button = (name: string | RegExp) => screen.getByRole('button', { name }) as HTMLButtonElement;
const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;

describe('AiReviewDialog', () => {
  it('counts the kept rows, shows the balance and puts the focus on the first title', async () => {
    render(<AiReviewDialog items={items} status="" onClose={vi.fn()} onConfirm={vi.fn()} />);
    expect(screen.getByRole('dialog', { name: 'Review AI Tasks' })).toBeTruthy();
    expect(screen.getByText('2 tasks drafted')).toBeTruthy();
    const balance = screen.getByRole('list', { name: 'AI draft quadrant balance' });
    expect(balance.textContent).toBe('Q1 1Q2 1Q3 0Q4 0');
    await waitFor(() => expect(document.activeElement).toBe(field('AI task 1 title')));
    expect(screen.queryByLabelText('AI task 3 title')).toBeNull();
    expect(button('Add 2 tasks').disabled).toBe(false);
  });

  it('counts a cleared title out, keeps the row, and adds the edited rows', async () => {
    const onConfirm = vi.fn(async () => undefined);
    render(<AiReviewDialog items={items} status="" onClose={vi.fn()} onConfirm={onConfirm} />);
    fireEvent.change(field('AI task 2 title'), { target: { value: ' ' } });
    expect(button('Add 1 task')).toBeTruthy();
    expect(field('AI task 2 title')).toBeTruthy();
    fireEvent.change(field('AI task 1 title'), { target: { value: '  Pay the rent ' } });
    fireEvent.click(
      screen.getByRole('group', { name: 'AI task 1 quadrant' }).querySelectorAll('button')[2],
    );
    fireEvent.click(field('Remind me about AI task 1 at its date and time'));
    await act(async () => fireEvent.click(button('Add 1 task')));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    const [added] = onConfirm.mock.calls[0] as unknown as [AiDraftItem[]];
    expect(added).toHaveLength(1);
    expect(added[0]).toMatchObject({
      title: 'Pay the rent',
      quadrant: 3,
      due: '2026-12-18',
      dueTime: '09:00',
      reminderEnabled: true,
      reminderAt: new Date(2026, 11, 18, 9, 0).toISOString(),
      originalText: 'the capture line',
    });
    expect(added[0]).not.toHaveProperty('reviewId');
  });

  it('allows a reminder only with date and time, and drops it when the time goes', () => {
    render(<AiReviewDialog items={items} status="" onClose={vi.fn()} onConfirm={vi.fn()} />);
    const remind2 = field('Remind me about AI task 2 at its date and time');
    expect(remind2.disabled).toBe(true);
    const remind1 = field('Remind me about AI task 1 at its date and time');
    fireEvent.click(remind1);
    expect(remind1.checked).toBe(true);
    fireEvent.change(field('AI task 1 time'), { target: { value: '' } });
    expect(remind1.checked).toBe(false);
    expect(remind1.disabled).toBe(true);
  });

  it('reads "No time" in a draft without a time, never a made-up one', () => {
    render(<AiReviewDialog items={items} status="" onClose={vi.fn()} onConfirm={vi.fn()} />);
    const look = (label: string) => field(label).closest('.time-field')!.textContent;
    expect(look('AI task 1 time')).toBe('');
    expect(look('AI task 2 time')).toBe('No time');
    fireEvent.change(field('AI task 2 time'), { target: { value: '07:30' } });
    expect(look('AI task 2 time')).toBe('');
  });

  it('keeps the add button off while a row is unsorted and warns with a forced status', () => {
    const onConfirm = vi.fn();
    render(
      <AiReviewDialog
        items={[draft({ title: 'Mystery', quadrant: null, unsorted: true }), items[1]]}
        status="AI coaching: 1 task not sorted by the AI."
        onClose={vi.fn()}
        onConfirm={onConfirm}
      />,
    );
    expect(screen.getByRole('alert').textContent).toBe('AI coaching: 1 task not sorted by the AI.');
    expect(screen.getByText('Choose a quadrant for the task the AI did not sort.')).toBeTruthy();
    expect(screen.getByText('Choose a quadrant')).toBeTruthy();
    expect(button('Add 2 tasks').disabled).toBe(true);
    fireEvent.click(button('Remove AI task 1'));
    expect(button('Add 1 task').disabled).toBe(false);
    expect(screen.queryByText(/did not sort/)).toBeNull();
  });

  it('tucks a plain status into closed notes', () => {
    render(
      <AiReviewDialog
        items={items}
        status="AI coaching: fine."
        onClose={vi.fn()}
        onConfirm={vi.fn()}
      />,
    );
    expect(screen.queryByRole('alert')).toBeNull();
    const notes = screen.getByText('Classification notes').closest('details')!;
    expect(notes.open).toBe(false);
    expect(notes.textContent).toContain('AI coaching: fine.');
  });

  it('cannot be closed or changed while adding, and stays usable after a failure', async () => {
    const pending = deferred();
    const onClose = vi.fn();
    render(
      <AiReviewDialog
        items={items}
        status=""
        onClose={onClose}
        onConfirm={() => pending.promise}
      />,
    );
    fireEvent.click(button('Add 2 tasks'));
    expect(button('Adding...').disabled).toBe(true);
    expect(button('Cancel').disabled).toBe(true);
    expect(button('Remove AI task 1').disabled).toBe(true);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(onClose).not.toHaveBeenCalled();
    await act(async () => pending.reject(new Error('store failed')));
    expect(button('Add 2 tasks').disabled).toBe(false);
    fireEvent.click(button('Cancel'));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('keeps only the rows not added after an add that saved some, and says how many were', async () => {
    const three = [...items.slice(0, 2), draft({ title: 'Water plants', sourceId: 3 })];
    const onConfirm = vi.fn(async (given: AiDraftItem[], _addedBefore: number) => ({
      notAdded: given.filter((item) => item.title === 'Call mom'),
    }));
    render(<AiReviewDialog items={three} status="" onClose={vi.fn()} onConfirm={onConfirm} />);
    await act(async () => fireEvent.click(button('Add 3 tasks')));
    expect(screen.getByRole('status').textContent).toBe(
      'Added 2 tasks. The tasks below were not saved: add them again, or cancel.',
    );
    expect(screen.getByText('1 task drafted')).toBeTruthy();
    expect(field('AI task 1 title').value).toBe('Call mom');
    expect(screen.queryByLabelText('AI task 2 title')).toBeNull();

    await act(async () => fireEvent.click(button('Add 1 task')));
    expect(onConfirm).toHaveBeenLastCalledWith([expect.objectContaining({ title: 'Call mom' })], 2);
    // Nothing of the second try was saved: the row stays and the count is unchanged.
    expect(field('AI task 1 title').value).toBe('Call mom');
    expect(screen.getByRole('status').textContent).toContain('Added 2 tasks.');
  });
});
