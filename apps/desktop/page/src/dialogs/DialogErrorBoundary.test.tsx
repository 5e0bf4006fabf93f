import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { pageStorage } from '../settings/pageStorage';
import { storageKeys } from '../settings/storageKeys';
import { DialogErrorBoundary } from './DialogErrorBoundary';

function BrokenDialog(): never {
  throw new Error('dialog broke at /home/pat/x.md');
}

function Root() {
  const [dialog, setDialog] = useState<string>('broken');
  return (
    <>
      <button onClick={() => setDialog('broken')}>open again</button>
      <p>board</p>
      <DialogErrorBoundary key={dialog} onClose={() => setDialog('none')}>
        {dialog === 'broken' ? <BrokenDialog /> : null}
      </DialogErrorBoundary>
    </>
  );
}

describe('DialogErrorBoundary', () => {
  beforeEach(() => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    localStorage.clear();
  });
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
  });

  it('shows the error message and returns to the board when closed', async () => {
    render(<Root />);
    const dialog = screen.getByRole('dialog', { name: 'This window stopped working' });
    expect(dialog.textContent).toContain('dialog broke at /home/pat/x.md');
    expect(JSON.parse(pageStorage.read(storageKeys.lastCrash) ?? '{}')).toMatchObject({
      source: 'dialog',
      message: 'dialog broke at <path>',
    });
    const close = screen.getByRole('button', { name: 'Close' });
    await waitFor(() => expect(document.activeElement).toBe(close));
    fireEvent.click(close);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByText('board')).toBeTruthy();

    fireEvent.click(screen.getByText('open again'));
    expect(screen.getByRole('dialog', { name: 'This window stopped working' })).toBeTruthy();
    fireEvent.keyDown(document.activeElement ?? document, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
