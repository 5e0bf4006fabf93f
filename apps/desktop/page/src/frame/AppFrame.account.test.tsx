import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { AppRoot } from '../AppRoot';
import { installEventBridge, removeEventBridge } from './testBridge';

const settings = { onboardingCompleted: true, onboardingVersion: 1, aiIntroSeen: true };

function answerWith(status: Record<string, unknown>) {
  return (cmd: string) => {
    if (cmd === 'app_consume_quick_add_request') return false;
    if (cmd === 'ai_pro_account_status') return status;
    return null;
  };
}

async function openAccountTab() {
  fireEvent.click(screen.getByRole('button', { name: 'Open settings' }));
  await act(async () => fireEvent.click(screen.getByRole('tab', { name: 'Account' })));
  return screen.getByRole('dialog', { name: 'Settings' });
}

describe('AppFrame account pieces', () => {
  beforeEach(() => {
    localStorage.setItem('quillmark-ai-next.appSettings', JSON.stringify(settings));
  });
  afterEach(() => {
    cleanup();
    removeEventBridge();
    localStorage.clear();
  });

  it('opens the account dialog from the Account tab and returns to the tab on closing', async () => {
    const bridge = installEventBridge(answerWith({ signedIn: false, configured: true }));
    render(<AppRoot />);
    await act(async () => undefined);
    const tab = await openAccountTab();
    await act(async () => fireEvent.click(within(tab).getByRole('button', { name: 'Set Up Pro' })));
    const dialog = screen.getByRole('dialog', { name: 'Quillmark Pro' });
    expect(within(dialog).getByText('Create your Pro account')).toBeTruthy();
    await act(async () =>
      fireEvent.click(within(dialog).getByRole('button', { name: 'Close Quillmark Pro' })),
    );
    const back = screen.getByRole('dialog', { name: 'Settings' });
    expect(within(back).getByRole('tab', { name: 'Account' }).getAttribute('aria-selected')).toBe(
      'true',
    );
    expect(bridge.invoke.mock.calls.some(([cmd]) => cmd.startsWith('ai_pro_sign'))).toBe(false);
  });

  it('opens the account dialog from the AI sidebar when Pro is chosen but not signed in', async () => {
    localStorage.setItem(
      'quillmark-ai-next.appSettings',
      JSON.stringify({ ...settings, aiProvider: 'pro' }),
    );
    installEventBridge(answerWith({ signedIn: false, configured: true }));
    render(<AppRoot />);
    await act(async () => undefined);
    fireEvent.click(screen.getByRole('button', { name: 'Toggle AI Classifier sidebar' }));
    const sidebar = screen.getByRole('complementary', { name: 'AI Classifier sidebar' });
    await act(async () =>
      fireEvent.click(within(sidebar).getByRole('button', { name: 'Sign in to Pro' })),
    );
    const dialog = screen.getByRole('dialog', { name: 'Quillmark Pro' });
    await act(async () =>
      fireEvent.click(within(dialog).getByRole('button', { name: 'Close Quillmark Pro' })),
    );
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows the not-configured state in a build without the hosted service', async () => {
    const bridge = installEventBridge(
      answerWith({ signedIn: false, configured: false, error: 'NOT_CONFIGURED' }),
    );
    render(<AppRoot />);
    await act(async () => undefined);
    const tab = await openAccountTab();
    expect(within(tab).getByText(/Pro is not available in this version/)).toBeTruthy();
    const proCalls = bridge.invoke.mock.calls.filter(([cmd]) => cmd.startsWith('ai_pro_'));
    expect(proCalls.map(([cmd]) => cmd)).toEqual(['ai_pro_account_status']);
  });
});
