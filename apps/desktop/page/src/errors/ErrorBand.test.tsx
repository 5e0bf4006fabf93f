import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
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
});
