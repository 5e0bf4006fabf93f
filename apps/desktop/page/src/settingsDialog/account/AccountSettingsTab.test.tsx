import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { signedOutSummary, type AccountSummary } from '../../account/accountSummary';
import { AccountSettingsTab } from './AccountSettingsTab';
import type { AccountTabInputs } from '../../account/accountTabTypes';

afterEach(cleanup);

const device = (credentialId: string) => ({ credentialId, createdAt: null, lastUsedAt: null });

function setup(summary: Partial<AccountSummary>, overrides: Partial<AccountTabInputs> = {}) {
  const props: AccountTabInputs = {
    proSummary: { ...signedOutSummary(), ...summary },
    onRefreshProAccount: vi.fn(async () => undefined),
    onProSignOut: vi.fn(async () => undefined),
    onOpenPro: vi.fn(),
    ...overrides,
  };
  render(<AccountSettingsTab {...props} />);
  return props;
}

const signedIn = { signedIn: true, email: 'ada@example.com' };

describe('AccountSettingsTab', () => {
  it('says Pro is missing from a build without it, with nothing to press', () => {
    setup({ configured: false });
    expect(screen.getByText(/Pro is not available in this version/)).toBeTruthy();
    expect(screen.queryAllByRole('button')).toEqual([]);
  });

  it('offers to set Pro up when signed out', () => {
    const props = setup({});
    fireEvent.click(screen.getByRole('button', { name: 'Set Up Pro' }));
    expect(props.onOpenPro).toHaveBeenCalled();
  });

  it.each([
    [[device('a'), device('b')], '2 signed-in computers. Pro allows three.'],
    [[device('a')], 'One signed-in computer. Pro allows three.'],
    [[], null],
  ])('counts the signed-in computers', (devices, line) => {
    setup({ ...signedIn, devices });
    expect(screen.getByText('Signed in as ada@example.com.')).toBeTruthy();
    expect(screen.queryByText(/signed-in computer/)?.textContent ?? null).toBe(line);
    expect(screen.queryByRole('button', { name: 'Sign In Again' })).toBeNull();
  });

  it('signs out, then says so; a failure shows its text', async () => {
    const props = setup(signedIn);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign Out' })));
    expect(props.onProSignOut).toHaveBeenCalled();
    expect(screen.getByRole('status').textContent).toBe('Signed out of Pro on this computer.');
    cleanup();

    setup(signedIn, { onProSignOut: vi.fn(async () => Promise.reject('')) });
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Sign Out' })));
    expect(screen.getByRole('status').textContent).toBe('The app could not sign out of Pro.');
  });

  it('warns about an expired sign-in and offers to sign in again', async () => {
    const props = setup({ ...signedIn, email: null, error: 'UNAUTHENTICATED' });
    expect(screen.getByText('Signed in.')).toBeTruthy();
    expect(screen.getByText(/This computer was signed out/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Sign In Again' }));
    expect(props.onOpenPro).toHaveBeenCalled();
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Refresh' })));
    expect(props.onRefreshProAccount).toHaveBeenCalled();
  });
});
