import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { NoticesDialog } from './NoticesDialog';

afterEach(cleanup);

function deferred() {
  let resolve!: (text: string) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<string>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

describe('NoticesDialog', () => {
  it('shows Loading... and then the licence texts', async () => {
    const load = deferred();
    render(<NoticesDialog onClose={vi.fn()} loadNotices={() => load.promise} />);
    expect(screen.getByRole('dialog', { name: 'Third-party notices' })).toBeTruthy();
    expect(screen.getByText('Loading...')).toBeTruthy();
    await act(async () => load.resolve('react 19\nLicense: MIT'));
    const text = screen.getByLabelText('Licence texts');
    expect(text.tagName).toBe('PRE');
    expect(text.textContent).toBe('react 19\nLicense: MIT');
    expect(screen.queryByText('Loading...')).toBeNull();
  });

  it.each([
    ['its message', new Error('chunk missing'), 'chunk missing'],
    ['the fallback text', {}, 'The notices could not be loaded.'],
  ])('shows a load failure with %s and can still be closed', async (_, reason, text) => {
    const onClose = vi.fn();
    render(<NoticesDialog onClose={onClose} loadNotices={() => Promise.reject(reason)} />);
    expect((await screen.findByRole('alert')).textContent).toBe(text);
    fireEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('drops a result that arrives after closing', async () => {
    const load = deferred();
    const { unmount } = render(
      <NoticesDialog onClose={vi.fn()} loadNotices={() => load.promise} />,
    );
    unmount();
    await act(async () => load.resolve('late'));
    expect(screen.queryByText('late')).toBeNull();
  });

  it('loads the built-in notices by default', async () => {
    render(<NoticesDialog onClose={vi.fn()} />);
    const text = await screen.findByLabelText('Licence texts', {}, { timeout: 10000 });
    expect(text.textContent).toContain('License: MIT');
  });
});
