// A first run in the desktop app: the default folder is made only once it is the one used.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { AppRoot } from '../AppRoot';
import { installEventBridge, removeEventBridge } from './testBridge';

const DEFAULT = '/home/me/Documents/Quillmark AI';

// A back end whose default folder is not there until the layout is created in it.
function firstRunBackEnd(choice: string) {
  const made = new Set<string>();
  const bridge = installEventBridge((cmd, args) => {
    const root = args.rootPath as string;
    switch (cmd) {
      case 'vault_default_root':
        return DEFAULT;
      case 'vault_adopt_roots':
        return [];
      case 'vault_choose_root':
        return choice;
      case 'vault_ensure':
        made.add(root);
        return false;
      case 'vault_read_matrices':
        if (!made.has(root)) throw `not a folder: ${root}`;
        return null;
      case 'vault_read_markdown_files':
        return { files: [], errors: [] };
      case 'app_consume_quick_add_request':
        return false;
      default:
        return null;
    }
  });
  return { bridge, made };
}

const dialog = () => screen.getByRole('dialog');

describe('a first run in the desktop app', () => {
  afterEach(() => {
    cleanup();
    removeEventBridge();
    localStorage.clear();
  });

  it.each([
    ['another folder', 'Choose folder', '/home/me/Tasks'],
    ['the default folder', 'Use default folder', DEFAULT],
  ])('creates only %s when the tour picks it', async (_name, button, folder) => {
    const { bridge, made } = firstRunBackEnd('/home/me/Tasks');
    render(<AppRoot />);
    await waitFor(() => expect(dialog().textContent).toContain('Choose where to save your tasks'));
    expect(made).toEqual(new Set());
    expect(within(dialog()).getByText('Next').closest('button')!.disabled).toBe(true);

    await act(
      async () => void fireEvent.click(within(dialog()).getByRole('button', { name: button })),
    );
    await waitFor(() => expect(dialog().textContent).toContain('Your tasks stay on your computer'));
    expect(made).toEqual(new Set([folder]));
    const written = bridge.invoke.mock.calls
      .filter(([cmd]) => cmd === 'vault_write_text_file')
      .map(([, args]) => [args.rootPath, args.relativePath]);
    expect(written).toEqual([[folder, '.quillmark/matrices.json']]);
  });
});
