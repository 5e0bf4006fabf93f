import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppRoot } from '../AppRoot';
import { installEventBridge, removeEventBridge } from './testBridge';

// The whole frame in the desktop app without a task folder (changes stay in memory), driven
// from the keyboard as far as jsdom allows.
async function renderFrame() {
  installEventBridge((cmd) => (cmd === 'app_consume_quick_add_request' ? false : null));
  render(<AppRoot />);
  await act(async () => undefined);
}

const focused = () => document.activeElement as HTMLElement;
const rowNamed = (title: string) =>
  document.querySelector(`.task-row[aria-label="${title}"]`) as HTMLElement | null;
const said = () => screen.getByTestId('live-announcer').textContent;
const key = (init: KeyboardEventInit) => act(() => void fireEvent.keyDown(focused(), init));

async function addWithCtrlN(title: string) {
  key({ key: 'n', ctrlKey: true });
  const field = focused() as HTMLInputElement;
  expect(field.className).toBe('inline-task-input');
  fireEvent.change(field, { target: { value: title } });
  await act(async () => void fireEvent.keyDown(field, { key: 'Enter' }));
}

describe('AppFrame focus', () => {
  beforeEach(() => {
    localStorage.setItem(
      'quillmark-ai-next.appSettings',
      JSON.stringify({ onboardingCompleted: true, onboardingVersion: 1 }),
    );
    vi.stubGlobal('matchMedia', (query: string) => ({
      matches: query.includes('reduce'),
      addEventListener: () => {},
      removeEventListener: () => {},
    }));
  });
  afterEach(() => {
    cleanup();
    removeEventBridge();
    localStorage.clear();
    vi.unstubAllGlobals();
  });

  it('lands on the empty guide after the first-run tour instead of the page body', async () => {
    localStorage.clear();
    await renderFrame();
    await act(async () => void fireEvent.click(screen.getByRole('button', { name: 'Skip' })));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(focused().textContent).toBe('Add task');
    expect(focused().closest('.empty-guide-layer')).not.toBeNull();
  });

  it('follows adding, completing, undo, redo, title editing and leaving the search', async () => {
    await renderFrame();
    await addWithCtrlN('Milk');
    await waitFor(() => expect(focused()).toBe(rowNamed('Milk')));
    await waitFor(() =>
      expect(said()).toBe('Added “Milk” to Do First, but it is not saved: no task folder is open.'),
    );
    await addWithCtrlN('Eggs');
    await waitFor(() => expect(focused()).toBe(rowNamed('Eggs')));

    // Completing Milk from its check: the row goes, the next row takes the focus.
    const check = rowNamed('Milk')!.querySelector('.done-check') as HTMLButtonElement;
    check.focus();
    await act(async () => void fireEvent.click(check));
    await waitFor(() => expect(rowNamed('Milk')).toBeNull());
    await waitFor(() => expect(focused()).toBe(rowNamed('Eggs')));
    await waitFor(() => expect(said()).toBe('Completed “Milk”.'));

    // Undo with the button: it keeps the focus while more can be undone.
    const undo = screen.getByRole('button', { name: 'Undo the last change' }) as HTMLButtonElement;
    undo.focus();
    await act(async () => void fireEvent.click(undo));
    await waitFor(() => expect(rowNamed('Milk')).not.toBeNull());
    expect(focused()).toBe(undo);
    await waitFor(() => expect(said()).toBe('Undid the change to “Milk”.'));
    // The last undo disables the button: the focus goes to the board (here its empty guide).
    await act(async () => void fireEvent.click(undo));
    await waitFor(() => expect(rowNamed('Eggs')).toBeNull());
    await act(async () => void fireEvent.click(undo));
    await waitFor(() => expect(undo.disabled).toBe(true));
    await waitFor(() => expect(focused().closest('.empty-guide-layer')).not.toBeNull());

    // Redo from the keyboard: the guide goes away and the task comes back with the focus.
    key({ key: 'y', ctrlKey: true });
    await waitFor(() => expect(focused()).toBe(rowNamed('Milk')));
    await waitFor(() => expect(said()).toBe('Redid the change to “Milk”.'));

    // F2, a new title, Enter: back on the row.
    key({ key: 'F2' });
    const title = focused() as HTMLInputElement;
    expect(title.className).toBe('task-edit-input');
    fireEvent.change(title, { target: { value: 'Oat milk' } });
    await act(async () => void fireEvent.keyDown(title, { key: 'Enter' }));
    await waitFor(() => expect(focused()).toBe(rowNamed('Oat milk')));

    // Ctrl+F and Escape: back where the user came from.
    key({ key: 'f', ctrlKey: true });
    const search = screen.getByLabelText('Search tasks') as HTMLInputElement;
    expect(focused()).toBe(search);
    fireEvent.change(search, { target: { value: 'oat' } });
    key({ key: 'Escape' });
    expect(search.value).toBe('');
    expect(focused()).toBe(rowNamed('Oat milk'));
  });
});
