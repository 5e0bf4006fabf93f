import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ErrorBand } from './ErrorBand';

function band(errors: string[]) {
  return <ErrorBand errors={errors} />;
}

describe('ErrorBand', () => {
  afterEach(cleanup);

  it('keeps a dismissed list hidden until it changes', () => {
    const { rerender, container } = render(band(['A', 'B']));
    expect(screen.getByRole('alert').textContent).toContain('A');
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss messages' }));
    expect(container.querySelector('.error-band')).toBeNull();

    rerender(band(['A', 'B']));
    expect(container.querySelector('.error-band')).toBeNull();
    rerender(band(['A', 'B', 'C']));
    expect(container.querySelectorAll('.error-band-messages p')).toHaveLength(3);
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss messages' }));
    rerender(band(['A', 'B', 'C']));
    expect(container.querySelector('.error-band')).toBeNull();
  });

  it('shows again once the app root removed it and the list came back', () => {
    const { rerender, container } = render(band(['A', 'B']));
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss messages' }));
    rerender(<></>);
    rerender(band(['A', 'B']));
    expect(container.querySelector('.error-band')).not.toBeNull();
  });

  it('renders nothing for an empty list and gives the dismiss button its tooltip', () => {
    const { container, rerender } = render(band([]));
    expect(container.innerHTML).toBe('');
    rerender(band(['x']));
    expect(screen.getByRole('button', { name: 'Dismiss messages' }).getAttribute('title')).toBe(
      'Dismiss',
    );
  });

  it('offers the conflict review for kept copies, and a new choice for a refused folder', () => {
    const onReviewConflicts = vi.fn();
    const onChooseFolderAgain = vi.fn();
    const refused =
      'The app does not have your permission to use the task folder at /home/pat/Tasks. Nothing in it was changed. Choose the folder again to let the app open it.';
    const kept =
      'Another file was already at Tasks/active/a.md. Preserved it at Tasks/active/a.conflict-1.md before saving there.';
    render(
      <ErrorBand
        errors={['plain failure', `Tasks/x.md: ${refused}`, refused, kept]}
        onReviewConflicts={onReviewConflicts}
        onChooseFolderAgain={onChooseFolderAgain}
      />,
    );
    fireEvent.click(screen.getByRole('button', { name: 'Review conflict copies...' }));
    fireEvent.click(screen.getByRole('button', { name: 'Choose the folder again...' }));
    expect(onReviewConflicts).toHaveBeenCalledTimes(1);
    expect(onChooseFolderAgain).toHaveBeenCalledWith('/home/pat/Tasks');
  });

  it('offers no action without a handler or a matching message', () => {
    const refusedInFile =
      'Tasks/x.md: The app does not have your permission to use the task folder at /v. Nothing in it was changed. Choose the folder again to let the app open it.';
    const { rerender } = render(
      <ErrorBand errors={['plain failure', refusedInFile]} onChooseFolderAgain={vi.fn()} />,
    );
    expect(screen.queryByRole('button', { name: 'Choose the folder again...' })).toBeNull();
    rerender(
      <ErrorBand
        errors={['Another file was already at a. Preserved it at b before saving there.']}
      />,
    );
    expect(screen.queryByRole('button', { name: 'Review conflict copies...' })).toBeNull();
  });
});
