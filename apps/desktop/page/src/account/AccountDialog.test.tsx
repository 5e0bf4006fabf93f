import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../dialogs/testing';
import { AccountDialog, type AccountDialogProps } from './AccountDialog';
import { signedOutSummary, type AccountSummary } from './accountSummary';

afterEach(cleanup);

const signedIn: AccountSummary = {
  ...signedOutSummary(),
  signedIn: true,
  email: 'ada@example.com',
  devices: [{ credentialId: 'c1', createdAt: null, lastUsedAt: null }],
};
const confirmText = 'Check your inbox and confirm your email address, then sign in.';

function setup(summary: Partial<AccountSummary> = {}, overrides: Partial<AccountDialogProps> = {}) {
  const props: AccountDialogProps = {
    proSummary: { ...signedOutSummary(), ...summary },
    onClose: vi.fn(),
    onRefreshProAccount: vi.fn(async () => undefined),
    onProSignUp: vi.fn(async () => signedIn),
    onProSignIn: vi.fn(async () => signedIn),
    onProPasswordReset: vi.fn(async () => undefined),
    onProVerifyEmailCode: vi.fn(async () => signedIn),
    onProResetPassword: vi.fn(async () => signedIn),
    onProSignInWithApple: vi.fn(async () => signedIn),
    onProCancelSignIn: vi.fn(async () => undefined),
    ...overrides,
  };
  const view = render(<AccountDialog {...props} />);
  return { ...view, props };
}

const type = (label: string, value: string) =>
  fireEvent.change(screen.getByLabelText(label), { target: { value } });
const press = async (name: string) =>
  act(async () => fireEvent.click(screen.getByRole('button', { name })));
const notice = () => screen.getByRole('status').textContent;

describe('AccountDialog', () => {
  it('shows the not-configured panel and sends nothing', async () => {
    const { props } = setup({ configured: false, error: 'NOT_CONFIGURED' });
    expect(screen.getByRole('dialog', { name: 'Quillmark Pro' })).toBeTruthy();
    expect(screen.getByText('Pro is not available in this version')).toBeTruthy();
    expect(screen.queryByLabelText('Email')).toBeNull();
    await press('Close');
    expect(props.onClose).toHaveBeenCalledTimes(1);
    const sent = Object.entries(props).filter(
      ([name, value]) => name !== 'onClose' && vi.isMockFunction(value) && value.mock.calls.length,
    );
    expect(sent).toEqual([]);
  });

  it('shows who is signed in, with the hidden-address warning', async () => {
    const { props } = setup({ ...signedIn, emailIsPrivateRelay: true });
    expect(
      screen.getByText(
        'Signed in as ada@example.com. The AI sidebar now sorts through the Quillmark AI server on every computer you sign in on.',
      ),
    ).toBeTruthy();
    expect(screen.getByText(/Apple hid your email/)).toBeTruthy();
    await press('Done');
    expect(props.onClose).toHaveBeenCalled();
  });

  it('checks the fields before sending anything', async () => {
    const { props } = setup();
    expect(screen.getByText('Create your Pro account')).toBeTruthy();
    await press('Create Account');
    expect(screen.getByText('Enter your email address.')).toBeTruthy();
    expect(screen.getByText('Choose a password.')).toBeTruthy();
    type('Email', 'ada@example.com');
    type('Password', '1234567');
    await press('Create Account');
    expect(screen.getByText('Use at least 8 characters.')).toBeTruthy();
    expect(props.onProSignUp).not.toHaveBeenCalled();

    await press('Sign in');
    expect(screen.getByText('Sign in to Pro')).toBeTruthy();
    type('Password', '1234567');
    await press('Sign In');
    expect(props.onProSignIn).toHaveBeenCalledWith('ada@example.com', '1234567');
  });

  it('moves a sign-up that must confirm its address to the code panel, then signs in', async () => {
    const { props } = setup({}, { onProSignUp: vi.fn(async () => Promise.reject(confirmText)) });
    type('Email', '  ada@example.com ');
    type('Password', 'long enough');
    await press('Create Account');
    expect(props.onProSignUp).toHaveBeenCalledWith('ada@example.com', 'long enough');
    expect(screen.getByText('Confirm your email address')).toBeTruthy();
    expect(screen.getByText('ada@example.com').tagName).toBe('STRONG');
    expect(notice()).toBe('');

    type('Code from the email', '12345');
    await press('Confirm');
    expect(screen.getByText('The code is the 6-digit number in the email.')).toBeTruthy();
    expect(props.onProVerifyEmailCode).not.toHaveBeenCalled();
    type('Code from the email', '123 456');
    await press('Confirm');
    expect(props.onProVerifyEmailCode).toHaveBeenCalledWith('ada@example.com', '123 456');
    expect(screen.getByText('Pro is on')).toBeTruthy();
  });

  it('shows a failed sign-in as the notice and clears the password', async () => {
    setup(
      { error: 'UNAUTHENTICATED', signedIn: true },
      {
        onProSignIn: vi.fn(async () =>
          Promise.reject('That email and password do not match an account.'),
        ),
      },
    );
    expect(screen.getByText('Sign in to Pro')).toBeTruthy();
    expect(screen.getByText(/This computer was signed out/)).toBeTruthy();
    type('Email', 'ada@example.com');
    type('Password', 'wrong');
    await press('Sign In');
    expect(notice()).toBe('That email and password do not match an account.');
    expect((screen.getByLabelText('Password') as HTMLInputElement).value).toBe('');
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('ada@example.com');
  });

  it.each([
    { mode: 'signIn', submit: 'Sign In', problem: 'Enter your password.' },
    { mode: 'signUp', submit: 'Create Account', problem: 'Choose a password.' },
  ])(
    'shows no problem under the password it cleared after a refusal ($mode)',
    async ({ mode, submit, problem }) => {
      const refuse = vi.fn(async () =>
        Promise.reject('Too many attempts. Wait a minute and try again.'),
      );
      setup(mode === 'signIn' ? { error: 'UNAUTHENTICATED', signedIn: true } : {}, {
        onProSignIn: refuse,
        onProSignUp: refuse,
      });
      type('Email', 'ada@example.com');
      type('Password', 'long enough');
      await press(submit);
      expect(notice()).toBe('Too many attempts. Wait a minute and try again.');
      expect((screen.getByLabelText('Password') as HTMLInputElement).value).toBe('');
      expect(screen.queryByText(problem)).toBeNull();
      // A new submit with the field still empty marks it again.
      await press(submit);
      expect(screen.getByText(problem)).toBeTruthy();
      expect(refuse).toHaveBeenCalledTimes(1);
    },
  );

  it('resets a forgotten password with the code and a new one', async () => {
    const { props } = setup({ error: 'UNAUTHENTICATED', signedIn: true });
    await press('Forgot password');
    expect(screen.getByText('Enter your email address.')).toBeTruthy();
    expect(props.onProPasswordReset).not.toHaveBeenCalled();

    type('Email', ' ada@example.com');
    await press('Forgot password');
    expect(props.onProPasswordReset).toHaveBeenCalledWith('ada@example.com');
    expect(screen.getByText('Choose a new password')).toBeTruthy();
    expect(screen.getByText('At least 8 characters.')).toBeTruthy();
    type('Code from the email', '123-456');
    type('New password', 'short');
    await press('Set Password');
    expect(screen.getByText('Use at least 8 characters.')).toBeTruthy();
    type('New password', 'a new password');
    await press('Set Password');
    expect(props.onProResetPassword).toHaveBeenCalledWith(
      'ada@example.com',
      '123-456',
      'a new password',
    );
    expect(screen.getByText('Pro is on')).toBeTruthy();
  });

  it.each([
    ['Forgot password', 'Could not send a reset email.', 'onProPasswordReset'],
    ['Set Password', 'Could not set the new password.', 'onProResetPassword'],
  ] as const)('words a failure without text at %s', async (button, text, action) => {
    const failing = { [action]: vi.fn(async () => Promise.reject('')) };
    setup({ error: 'UNAUTHENTICATED', signedIn: true }, failing);
    if (button === 'Set Password') {
      type('Email', 'ada@example.com');
      await press('Forgot password');
      type('Code from the email', '123456');
      type('New password', 'a new password');
    } else {
      type('Email', 'ada@example.com');
    }
    await press(button);
    expect(notice()).toBe(text);
  });

  it('waits for Apple in the browser and can cancel it', async () => {
    const apple = deferred<AccountSummary>();
    const { props } = setup({}, { onProSignInWithApple: vi.fn(() => apple.promise) });
    await press('Continue with Apple');
    expect(notice()).toBe('Finish signing in with Apple in your browser, then come back.');
    expect(screen.getByRole('button', { name: 'Working…' })).toHaveProperty('disabled', true);
    await press('Cancel sign-in');
    expect(props.onProCancelSignIn).toHaveBeenCalled();
    expect(notice()).toBe('Apple sign-in cancelled.');
    await act(async () => apple.reject('Sign-in cancelled.'));
    expect(notice()).toBe('Sign-in cancelled.');
    expect(screen.getByRole('button', { name: 'Continue with Apple' })).toHaveProperty(
      'disabled',
      false,
    );
  });

  it('ends the browser wait notice when Apple signs in', async () => {
    const apple = deferred<AccountSummary>();
    setup({}, { onProSignInWithApple: vi.fn(() => apple.promise) });
    await press('Continue with Apple');
    await act(async () => apple.resolve(signedIn));
    expect(screen.getByText('Pro is on')).toBeTruthy();
    expect(notice()).toBe('');
  });

  it('shows the problem of a field once left, but not while a button is pressed', () => {
    setup();
    const email = screen.getByLabelText('Email');
    fireEvent.blur(email, { relatedTarget: screen.getByRole('button', { name: 'Sign in' }) });
    expect(screen.queryByText('Enter your email address.')).toBeNull();
    fireEvent.blur(email);
    expect(screen.getByText('Enter your email address.')).toBeTruthy();
  });

  it('goes back from the code panel to a fresh sign-up', async () => {
    setup({}, { onProSignUp: vi.fn(async () => Promise.reject(confirmText)) });
    type('Email', 'ada@example.com');
    type('Password', 'long enough');
    await press('Create Account');
    await press('Use a different address');
    expect(screen.getByText('Create your Pro account')).toBeTruthy();
    expect((screen.getByLabelText('Email') as HTMLInputElement).value).toBe('');
  });
});
