import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import {
  authErrorText,
  loadAccountSummary,
  proCancelSignIn,
  proResetPassword,
  proSendPasswordReset,
  proSignIn,
  proSignInWithApple,
  proSignOut,
  proSignUp,
  proVerifyEmailCode,
} from './accountCommands';
import { normalizeAccountSummary, signedOutSummary } from './accountSummary';

afterEach(removeFakeBridge);

const summary = {
  signedIn: true,
  accountId: 'acct-1',
  email: 'ada@example.com',
  emailIsPrivateRelay: false,
  configured: true,
  devices: [{ credentialId: 'c1', createdAt: '2025-01-01T00:00:00Z', lastUsedAt: null }],
  error: null,
};

describe('normalizeAccountSummary', () => {
  it('keeps the known fields and drops devices without a credential id', () => {
    expect(
      normalizeAccountSummary({
        ...summary,
        extra: 1,
        devices: [...summary.devices, { createdAt: 'x' }, 'junk', { credentialId: 'c2' }],
      }),
    ).toEqual({
      ...summary,
      devices: [...summary.devices, { credentialId: 'c2', createdAt: null, lastUsedAt: null }],
    });
  });

  it.each([null, 'text', [1], 7])('reads %j as signed out', (answer) => {
    expect(normalizeAccountSummary(answer)).toEqual(signedOutSummary());
  });

  it('counts as configured unless the answer says false, and an empty e-mail as none', () => {
    expect(normalizeAccountSummary({ email: '' })).toMatchObject({ configured: true, email: null });
    expect(normalizeAccountSummary({ configured: false, error: 'NOT_CONFIGURED' })).toMatchObject({
      configured: false,
      signedIn: false,
      error: 'NOT_CONFIGURED',
    });
  });
});

describe('authErrorText', () => {
  it.each([
    ['PRO_AUTH: Password is too weak', 'Password is too weak'],
    ['PRO_NOT_CONFIGURED', 'Pro is not available in this version of Quillmark AI.'],
    ['', 'Could not sign in.'],
    [new Error('Enter a valid email address.'), 'Enter a valid email address.'],
    [
      'That email already has an account. Sign in instead.',
      'That email already has an account. Sign in instead.',
    ],
  ])('%j shows as %j', (error, text) => {
    expect(authErrorText(error)).toBe(text);
  });
});

describe('account command wrappers', () => {
  it('send trimmed e-mails and the password and code as typed', async () => {
    const invoke = installFakeBridge(() => summary);
    await proSignUp('  ada@example.com ', ' secret pw ');
    await proSignIn('ada@example.com\t', 'pw');
    await proVerifyEmailCode(' ada@example.com', '123 456');
    await proResetPassword(' ada@example.com', '123-456', ' new pw ');
    await proSendPasswordReset(' ada@example.com ');
    expect(await proSignInWithApple()).toEqual(summary);
    expect(invoke.mock.calls).toEqual([
      ['ai_pro_sign_up', { email: 'ada@example.com', password: ' secret pw ' }],
      ['ai_pro_sign_in', { email: 'ada@example.com', password: 'pw' }],
      ['ai_pro_verify_email_code', { email: 'ada@example.com', code: '123 456' }],
      [
        'ai_pro_reset_password',
        { email: 'ada@example.com', code: '123-456', password: ' new pw ' },
      ],
      ['ai_pro_send_password_reset', { email: 'ada@example.com' }],
      ['ai_pro_sign_in_with_apple', {}],
    ]);
  });

  it('fail with the desktop-only texts outside the desktop app', async () => {
    await expect(proSignIn('a@b.co', 'pw')).rejects.toBe(
      'Signing in to Pro needs the desktop app.',
    );
    await expect(proSignInWithApple()).rejects.toBe('Signing in to Pro needs the desktop app.');
    await expect(proSendPasswordReset('a@b.co')).rejects.toBe(
      'Resetting a password needs the desktop app.',
    );
    await expect(proCancelSignIn()).resolves.toBeUndefined();
    await expect(proSignOut()).resolves.toBeUndefined();
    expect(await loadAccountSummary()).toEqual(signedOutSummary());
  });

  it('pass failures on as account texts', async () => {
    installFakeBridge(() => {
      throw 'PRO_AUTH: Signups not allowed for this instance';
    });
    await expect(proSignUp('a@b.co', 'password')).rejects.toBe(
      'Signups not allowed for this instance',
    );
    await expect(proSendPasswordReset('a@b.co')).rejects.toBe(
      'Signups not allowed for this instance',
    );
    await expect(proCancelSignIn()).resolves.toBeUndefined();
  });

  it('keep the user signed in when the status cannot be read, and word a failed sign-out', async () => {
    installFakeBridge(() => {
      throw '';
    });
    expect(await loadAccountSummary()).toEqual({
      ...signedOutSummary(),
      signedIn: true,
      error: 'NETWORK',
    });
    await expect(proSignOut()).rejects.toBe('The app could not sign out of Pro.');
  });
});
