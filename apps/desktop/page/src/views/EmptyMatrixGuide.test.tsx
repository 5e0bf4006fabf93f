import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { EmptyMatrixGuide } from './EmptyMatrixGuide';

afterEach(cleanup);

describe('EmptyMatrixGuide', () => {
  it('names the matrix and offers its three actions', () => {
    const actions = { onAddTask: vi.fn(), onOpenAi: vi.fn(), onHide: vi.fn() };
    render(
      <EmptyMatrixGuide
        matrix={{ id: 'school', name: 'School', template: 'school', createdAt: '' }}
        {...actions}
      />,
    );
    expect(screen.getByRole('region', { name: 'Empty matrix guide' }).className).toBe(
      'empty-guide-layer',
    );
    expect(screen.getByRole('heading').textContent).toBe('School is empty');
    fireEvent.click(screen.getByRole('button', { name: 'Add task' }));
    fireEvent.click(screen.getByRole('button', { name: 'AI Classifier' }));
    fireEvent.click(screen.getByRole('button', { name: "Don't show this again" }));
    expect(actions.onAddTask).toHaveBeenCalledTimes(1);
    expect(actions.onOpenAi).toHaveBeenCalledTimes(1);
    expect(actions.onHide).toHaveBeenCalledTimes(1);
  });

  it('uses the default names', () => {
    const none = { onAddTask: vi.fn(), onOpenAi: vi.fn(), onHide: vi.fn() };
    const general = { id: 'general', name: 'General', template: 'general', createdAt: '' };
    const { rerender } = render(<EmptyMatrixGuide matrix={general} {...none} />);
    expect(screen.getByRole('heading').textContent).toBe('General is empty');
    rerender(<EmptyMatrixGuide matrix={null} {...none} />);
    expect(screen.getByRole('heading').textContent).toBe('Your matrix');
  });

  it('leaves the AI button out without a sidebar to open', () => {
    render(<EmptyMatrixGuide matrix={null} onAddTask={vi.fn()} onHide={vi.fn()} />);
    expect(screen.queryByRole('button', { name: 'AI Classifier' })).toBeNull();
    expect(screen.getAllByRole('button')).toHaveLength(2);
  });
});
