import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ModalDialog } from './ModalDialog';

afterEach(cleanup);

const focused = () => document.activeElement;
const tab = (shiftKey = false) =>
  fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Tab', shiftKey });

function Frame({ closeDisabled = false }: { closeDisabled?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <section className="app-frame">
        <header className="title-bar">
          <div className="title-actions">
            <button type="button">Settings</button>
            <button type="button" data-window-control="">
              Minimize
            </button>
          </div>
        </header>
        <nav className="view-bar">
          <button type="button" onClick={() => setOpen(true)}>
            Open
          </button>
        </nav>
        <section className="workspace" inert>
          already inert
        </section>
      </section>
      {open && (
        <ModalDialog title="Sample" onClose={() => setOpen(false)} closeDisabled={closeDisabled}>
          <input aria-label="First" />
          <input aria-label="Second" data-autofocus="true" />
          <button type="button" disabled>
            Off
          </button>
          <button type="button" aria-hidden="true">
            Hidden
          </button>
          <button type="button">Last</button>
        </ModalDialog>
      )}
    </>
  );
}

async function openFrame(closeDisabled = false) {
  render(<Frame closeDisabled={closeDisabled} />);
  const opener = screen.getByRole('button', { name: 'Open' });
  opener.focus();
  fireEvent.click(opener);
  await waitFor(() => expect(focused()).toBe(screen.getByRole('textbox', { name: 'Second' })));
  return opener;
}

describe('ModalDialog', () => {
  it('names the card by its title and moves focus to the marked field after the event turn', async () => {
    vi.useFakeTimers();
    try {
      render(
        <ModalDialog title="Sample" onClose={vi.fn()}>
          <input aria-label="First" />
          <input aria-label="Second" data-autofocus="true" />
        </ModalDialog>,
      );
      const dialog = screen.getByRole('dialog', { name: 'Sample' });
      expect(dialog.getAttribute('aria-modal')).toBe('true');
      expect(focused()).not.toBe(screen.getByRole('textbox', { name: 'Second' }));
      act(() => vi.advanceTimersByTime(0));
      expect(focused()).toBe(screen.getByRole('textbox', { name: 'Second' }));
    } finally {
      vi.useRealTimers();
    }
  });

  it('focuses the first control without a mark, and the card without controls', async () => {
    render(
      <ModalDialog title="Plain" onClose={vi.fn()} closeDisabled>
        <p>Nothing to reach</p>
      </ModalDialog>,
    );
    const dialog = screen.getByRole('dialog', { name: 'Plain' });
    await waitFor(() => expect(focused()).toBe(dialog));
    tab();
    expect(focused()).toBe(dialog);
    cleanup();

    render(
      <ModalDialog title="Two" onClose={vi.fn()}>
        <input aria-label="Only" />
      </ModalDialog>,
    );
    await waitFor(() => expect(focused()).toBe(screen.getByRole('button', { name: 'Close Two' })));
  });

  it('keeps Tab inside the card, skipping disabled and hidden controls', async () => {
    await openFrame();
    const close = screen.getByRole('button', { name: 'Close Sample' });
    const first = screen.getByRole('textbox', { name: 'First' });
    const last = screen.getByRole('button', { name: 'Last' });
    tab();
    expect(focused()).toBe(last);
    tab();
    expect(focused()).toBe(close);
    tab(true);
    expect(focused()).toBe(last);
    close.focus();
    tab();
    expect(focused()).toBe(first);
    (document.activeElement as HTMLElement).blur();
    tab();
    expect(focused()).toBe(close);
    (document.activeElement as HTMLElement).blur();
    tab(true);
    expect(focused()).toBe(last);
  });

  it('makes the background inert, except the title bar window controls, and undoes it on close', async () => {
    const opener = await openFrame();
    const viewBar = document.querySelector('.view-bar')!;
    const settings = screen.getByRole('button', { name: 'Settings', hidden: true });
    const minimize = screen.getByRole('button', { name: 'Minimize' });
    expect(viewBar.hasAttribute('inert')).toBe(true);
    expect(settings.hasAttribute('inert')).toBe(true);
    expect(minimize.hasAttribute('inert')).toBe(false);
    expect(document.querySelector('.title-bar')!.hasAttribute('inert')).toBe(false);

    fireEvent.keyDown(focused()!, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(viewBar.hasAttribute('inert')).toBe(false);
    expect(settings.hasAttribute('inert')).toBe(false);
    expect(document.querySelector('.workspace')!.hasAttribute('inert')).toBe(true);
    expect(focused()).toBe(opener);
  });

  it('closes on a press and release on the layer, not on a drag that started in the card', async () => {
    const opener = await openFrame();
    const layer = document.querySelector('.modal-layer')!;
    const card = screen.getByRole('dialog');
    fireEvent.mouseDown(card);
    fireEvent.mouseUp(layer);
    fireEvent.click(layer);
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.mouseDown(layer);
    fireEvent.click(layer);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(focused()).toBe(opener);
  });

  it('ignores Escape that another handler already took', async () => {
    await openFrame();
    const field = screen.getByRole('textbox', { name: 'First' });
    field.addEventListener('keydown', (event) => event.preventDefault());
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('cannot be closed while closing is disabled', async () => {
    await openFrame(true);
    expect(screen.queryByRole('button', { name: 'Close Sample' })).toBeNull();
    fireEvent.keyDown(focused()!, { key: 'Escape' });
    const layer = document.querySelector('.modal-layer')!;
    fireEvent.mouseDown(layer);
    fireEvent.click(layer);
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('hands the focus to the field before the opener when its work disabled the opener', async () => {
    function Capture() {
      const [text, setText] = useState('Pay rent');
      const [open, setOpen] = useState(false);
      return (
        <aside>
          <textarea aria-label="Capture" value={text} onChange={() => {}} />
          <button type="button" disabled={text === ''} onClick={() => setOpen(true)}>
            Sort
          </button>
          {open && (
            <ModalDialog title="Review" onClose={() => setOpen(false)}>
              <button
                type="button"
                data-autofocus="true"
                onClick={() => {
                  setText('');
                  setOpen(false);
                }}
              >
                Add
              </button>
            </ModalDialog>
          )}
        </aside>
      );
    }
    render(<Capture />);
    const sort = screen.getByRole('button', { name: 'Sort' });
    sort.focus();
    fireEvent.click(sort);
    const add = screen.getByRole('button', { name: 'Add' });
    await waitFor(() => expect(focused()).toBe(add));
    fireEvent.click(add);
    await waitFor(() => expect(focused()).toBe(screen.getByRole('textbox', { name: 'Capture' })));
  });

  it('sets itself up again when closing becomes disabled, and returns focus once closed', async () => {
    function Busy() {
      const [open, setOpen] = useState(true);
      const [busy, setBusy] = useState(false);
      return (
        <>
          <button type="button">Row</button>
          {open && (
            <ModalDialog title="Busy" onClose={() => setOpen(false)} closeDisabled={busy}>
              <button type="button" data-autofocus="true" onClick={() => setBusy(!busy)}>
                Toggle
              </button>
            </ModalDialog>
          )}
        </>
      );
    }
    const row = document.createElement('button');
    document.body.append(row);
    row.focus();
    render(<Busy />);
    const toggle = screen.getByRole('button', { name: 'Toggle' });
    await waitFor(() => expect(focused()).toBe(toggle));
    fireEvent.click(toggle);
    fireEvent.keyDown(focused() ?? document.body, { key: 'Escape' });
    expect(screen.getByRole('dialog')).toBeTruthy();
    await waitFor(() => expect(focused()).toBe(toggle));
    fireEvent.click(toggle);
    await waitFor(() => expect(focused()).toBe(toggle));
    fireEvent.keyDown(toggle, { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(focused()).toBe(row);
    row.remove();
  });
});
