/// <reference types="node" />
// A reviewed AI add whose save fails part-way, in the whole page: the task folder is a real one
// written by the back end (qm-call), the AI answers are the test's own.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppRoot } from '../AppRoot';
import { BRIDGE_KEY, type ShellBridge } from '../bridge/shellBridge';
import {
  qmCallAvailable,
  startQmCallBridge,
  type QmCallBridge,
} from '../store/testing/qmCallBridge';

const TITLES = ['Pay rent', 'Call the bank', 'Book flights', 'Water plants', 'Sort photos'];
const FAILING = 'Book flights';

let backEnd: QmCallBridge;
let roots: string[];

// The page's bridge: task-folder commands go to the back end, where the first write of the
// failing task is refused once; Local AI judges every line important and urgent.
function installPageBridge() {
  let refused = false;
  const bridge: ShellBridge = {
    async invoke(cmd, args = {}) {
      if (cmd.startsWith('vault_')) {
        if (typeof args.rootPath === 'string') roots.push(args.rootPath);
        const content = typeof args.content === 'string' ? args.content : '';
        if (cmd === 'vault_write_text_file' && !refused && content.includes(`# ${FAILING}`)) {
          refused = true;
          throw `write ${String(args.relativePath)}: No space left on device`;
        }
        return backEnd.invoke(cmd, args);
      }
      if (cmd === 'ai_local_stage' && args.stage === 'judge') {
        return {
          provider: 'local',
          label: 'Local AI',
          model: 'qwen/qwen3.5-9b',
          judgements: TITLES.map((_, at) => ({ id: at + 1, important: true, urgent: true })),
        };
      }
      if (cmd === 'app_consume_quick_add_request') return false;
      return null;
    },
    listen: () => 0,
    unlisten: () => undefined,
    messageBox: async () => 'Yes',
  };
  (globalThis as unknown as Record<string, unknown>)[BRIDGE_KEY] = bridge;
}

// The titles of the task files in the folder, one per file.
function taskFileTitles(): string[] {
  const folder = join(
    roots.find((root) => root !== '')!,
    'Tasks/active',
  );
  return readdirSync(folder)
    .filter((name) => name.endsWith('.md'))
    .map((name) => /^# (.*)$/m.exec(readFileSync(join(folder, name), 'utf8'))![1])
    .sort();
}

describe.skipIf(!qmCallAvailable())('a reviewed AI add whose save fails part-way', () => {
  beforeEach(() => {
    roots = [];
    localStorage.setItem(
      'quillmark-ai-next.appSettings',
      JSON.stringify({
        onboardingCompleted: true,
        onboardingVersion: 1,
        aiProvider: 'local',
        aiIntroSeen: true,
      }),
    );
    backEnd = startQmCallBridge();
    installPageBridge();
  });

  afterEach(async () => {
    cleanup();
    localStorage.clear();
    await backEnd?.close();
  });

  it('adds each reviewed task once when it is added again', { timeout: 30_000 }, async () => {
    render(<AppRoot />);
    await waitFor(() => expect(roots.length).toBeGreaterThan(0));
    fireEvent.click(screen.getByRole('button', { name: 'Toggle AI Classifier sidebar' }));
    const sidebar = screen.getByRole('complementary', { name: 'AI Classifier sidebar' });
    fireEvent.change(within(sidebar).getByLabelText('Tasks to classify'), {
      target: { value: TITLES.map((title) => `${title}.`).join('\n') },
    });
    await act(async () =>
      fireEvent.click(within(sidebar).getByRole('button', { name: 'Classify tasks' })),
    );
    const dialog = await screen.findByRole('dialog', { name: 'Review AI Tasks' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Add 5 tasks' }));

    // The first try stopped at the refused write. The dialog stays, with only the rows whose
    // tasks were not saved, and tells how many were added.
    await screen.findByText(/Task reorder stopped while writing Book flights/);
    await act(async () => undefined);
    const review = within(screen.getByRole('dialog', { name: 'Review AI Tasks' }));
    const again = review.getByRole('button', { name: /^Add \d tasks?$/ });
    const rowTitles = review
      .getAllByLabelText(/^AI task \d title$/)
      .map((input) => (input as HTMLInputElement).value);
    expect(rowTitles).toContain(FAILING);
    expect(review.getByRole('status').textContent).toMatch(
      new RegExp(`^Added ${5 - rowTitles.length} tasks?\\. The tasks below were not saved`),
    );
    expect(taskFileTitles()).toEqual(TITLES.filter((title) => !rowTitles.includes(title)).sort());

    fireEvent.click(again);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(taskFileTitles()).toEqual([...TITLES].sort());
    expect(within(sidebar).getByText('Added 5 reviewed AI tasks.')).toBeTruthy();
  });
});
