import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AppRoot } from '../AppRoot';
import { installEventBridge, removeEventBridge } from './testBridge';
import { ANNOUNCE_DELAY_MS } from './useAnnouncer';

// Local AI answers the judge stage: the first task urgent and important, the second important.
function answer(cmd: string, args: Record<string, unknown>) {
  if (cmd === 'app_consume_quick_add_request') return false;
  if (cmd === 'ai_local_stage' && args.stage === 'judge') {
    return {
      provider: 'local',
      label: 'Local AI',
      model: 'qwen/qwen3.5-9b',
      judgements: [
        { id: 1, important: true, urgent: true },
        { id: 2, important: true, urgent: false },
      ],
    };
  }
  return null;
}

const settings = {
  onboardingCompleted: true,
  onboardingVersion: 1,
  aiProvider: 'local',
  aiIntroSeen: true,
};

describe('AppFrame AI area', () => {
  beforeEach(() => {
    localStorage.setItem('quillmark-ai-next.appSettings', JSON.stringify(settings));
  });
  afterEach(() => {
    cleanup();
    removeEventBridge();
    localStorage.clear();
  });

  it(
    'toggles the sidebar, sorts a capture, reviews it and adds the tasks',
    { timeout: 20_000 },
    async () => {
      installEventBridge(answer);
      const { container } = render(<AppRoot />);
      await act(async () => undefined);
      const toggle = screen.getByRole('button', { name: 'Toggle AI Classifier sidebar' });
      expect(toggle.getAttribute('aria-pressed')).toBe('false');
      fireEvent.click(toggle);
      expect(toggle.getAttribute('aria-pressed')).toBe('true');
      expect(toggle.className).toContain('is-active');
      expect(container.querySelector('.app-frame')!.className).toBe('app-frame sidebar-open');

      const sidebar = screen.getByRole('complementary', { name: 'AI Classifier sidebar' });
      fireEvent.change(within(sidebar).getByLabelText('Tasks to classify'), {
        target: { value: 'Pay rent tomorrow.\nCall mom.' },
      });
      await act(async () =>
        fireEvent.click(within(sidebar).getByRole('button', { name: 'Classify tasks' })),
      );
      const dialog = screen.getByRole('dialog', { name: 'Review AI Tasks' });
      expect(within(dialog).getByText('2 tasks drafted')).toBeTruthy();
      expect(within(sidebar).getByText('Review 2 AI draft tasks before adding.')).toBeTruthy();
      // The announcer's timer runs on the test's clock, so its text is due when advanced.
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
      try {
        await act(async () =>
          fireEvent.click(within(dialog).getByRole('button', { name: 'Add 2 tasks' })),
        );
        expect(screen.queryByRole('dialog')).toBeNull();
        expect(within(sidebar).getByText('Added 2 reviewed AI tasks.')).toBeTruthy();
        // The capture's status tells the add; the page's announcer does not say it again.
        act(() => vi.advanceTimersByTime(ANNOUNCE_DELAY_MS));
        expect(screen.getByTestId('live-announcer').textContent).toBe('');
      } finally {
        vi.useRealTimers();
      }
      expect(
        (within(sidebar).getByLabelText('Tasks to classify') as HTMLTextAreaElement).value,
      ).toBe('');
      expect(screen.getByText('Pay rent tomorrow')).toBeTruthy();
      expect(screen.getByText('Call mom')).toBeTruthy();

      fireEvent.click(within(sidebar).getByRole('button', { name: 'Close AI Classifier sidebar' }));
      expect(container.querySelector('.app-frame')!.className).toBe('app-frame');
    },
  );

  it(
    'discards the drafts when the review is cancelled, and opens the AI tab from the sidebar',
    { timeout: 20_000 },
    async () => {
      installEventBridge(answer);
      render(<AppRoot />);
      await act(async () => undefined);
      fireEvent.click(screen.getByRole('button', { name: 'Toggle AI Classifier sidebar' }));
      const sidebar = screen.getByRole('complementary', { name: 'AI Classifier sidebar' });
      fireEvent.change(within(sidebar).getByLabelText('Tasks to classify'), {
        target: { value: 'Pay rent tomorrow.\nCall mom.' },
      });
      await act(async () =>
        fireEvent.click(within(sidebar).getByRole('button', { name: 'Classify tasks' })),
      );
      fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
      expect(screen.queryByRole('dialog')).toBeNull();
      expect(within(sidebar).getByText('AI draft discarded.')).toBeTruthy();
      fireEvent.click(within(sidebar).getByRole('button', { name: 'AI settings' }));
      expect(screen.getByRole('tab', { name: 'AI' }).getAttribute('aria-selected')).toBe('true');
    },
  );
});
