import { afterEach, describe, expect, it, vi } from 'vitest';
import { currentLocale, currentTimeZone, hostedErrorInfo, hostedRetryDelay } from './hostedErrors';

afterEach(() => vi.restoreAllMocks());

describe('hostedRetryDelay', () => {
  it.each([
    ['PRO_HOST_BUSY:12', 12_000],
    ['PRO_HOST_BUSY:90', 30_000],
    ['PRO_HOST_BUSY:30', 30_000],
    ['PRO_HOST_BUSY:0', 5_000],
    ['PRO_HOST_BUSY', 5_000],
    ['PRO_HOST_BUSY:soon', 5_000],
    ['gateway said PRO_HOST_BUSY:7 then PRO_HOST_BUSY:20', 7_000],
    ['PRO_HOST_BUSY:99999999999999999999999999', 30_000],
  ])('%s waits %i ms', (text, ms) => {
    expect(hostedRetryDelay(text)).toBe(ms);
  });
});

describe('hostedErrorInfo', () => {
  it.each([
    ['PRO_NOT_SIGNED_IN', 'Sign in to Quillmark Pro in Settings to use hosted AI.', null],
    ['PRO_UNAUTHENTICATED', 'Pro needs you to sign in again. Open Settings to sign in.', null],
    ['PRO_NOT_CONFIGURED', 'Pro is not available in this version of Quillmark AI.', null],
    ['PRO_HOST_BUSY:12', 'The AI service is busy. Try again in a moment.', 12_000],
    ['PRO_HOST_BUSY', 'The AI service is busy. Try again in a moment.', 5_000],
    ['PRO_HOST_UNAVAILABLE', 'The AI host is waking up. Try again in a moment.', 5_000],
    ['PRO_INVALID_REQUEST', 'Pro classification failed: PRO_INVALID_REQUEST', null],
    ['PRO_RESPONSE_MISMATCH', 'Pro classification failed: PRO_RESPONSE_MISMATCH', null],
    [
      'The AI host did not return a challenge.',
      'Pro classification failed: The AI host did not return a challenge.',
      null,
    ],
    ['', 'Pro classification failed: host unavailable', null],
    [undefined, 'Pro classification failed: host unavailable', null],
  ])('reads %j', (error, message, retryAfterMs) => {
    expect(hostedErrorInfo(error)).toEqual({ message, retryAfterMs });
  });

  it('reads the message of an Error and takes the first code in its order', () => {
    expect(hostedErrorInfo(new Error('PRO_HOST_BUSY:3 after PRO_NOT_SIGNED_IN')).retryAfterMs).toBe(
      null,
    );
  });
});

describe('currentLocale and currentTimeZone', () => {
  it('fall back to en-US and UTC when the formatter gives nothing or throws', () => {
    const spy = vi.spyOn(Intl, 'DateTimeFormat');
    spy.mockImplementation(function () {
      return { resolvedOptions: () => ({ locale: '', timeZone: '' }) } as Intl.DateTimeFormat;
    });
    expect([currentLocale(), currentTimeZone()]).toEqual(['en-US', 'UTC']);
    spy.mockImplementation(function () {
      throw new RangeError('no data');
    });
    expect([currentLocale(), currentTimeZone()]).toEqual(['en-US', 'UTC']);
  });
});
