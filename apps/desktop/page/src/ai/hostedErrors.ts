// The page's reading of a failed hosted classification: the message shown and whether to retry.
import { errorText } from '../shared/errorText';
import { translate } from '../texts';

export interface HostedErrorInfo {
  message: string;
  retryAfterMs: number | null;
}

const defaultRetryMs = 5000;
const longestRetryMs = 30000;

/** The wait before retrying a busy gateway: its Retry-After seconds, 5 s without, at most 30 s. */
export function hostedRetryDelay(text: string): number {
  const found = /PRO_HOST_BUSY:(\d+)/.exec(text);
  if (!found) return defaultRetryMs;
  const seconds = Number(found[1]);
  if (!Number.isFinite(seconds) || seconds <= 0) return defaultRetryMs;
  return Math.min(seconds * 1000, longestRetryMs);
}

// Codes are looked for in this order; the first one the text contains decides.
const knownCodes: readonly [string, string, (text: string) => number | null][] = [
  ['PRO_NOT_SIGNED_IN', 'hostedError.notSignedIn', () => null],
  ['PRO_UNAUTHENTICATED', 'hostedError.signInAgain', () => null],
  ['PRO_NOT_CONFIGURED', 'hostedError.notConfigured', () => null],
  ['PRO_HOST_BUSY', 'hostedError.busy', hostedRetryDelay],
  ['PRO_HOST_UNAVAILABLE', 'hostedError.waking', () => defaultRetryMs],
];

export function hostedErrorInfo(error: unknown): HostedErrorInfo {
  const text = errorText(error, '');
  for (const [code, key, delay] of knownCodes) {
    if (text.includes(code)) return { message: translate(key), retryAfterMs: delay(text) };
  }
  const detail = text === '' ? translate('hostedError.hostUnavailable') : text;
  return { message: translate('hostedError.failed', { error: detail }), retryAfterMs: null };
}

/** The locale of the platform's default date-time formatting, else "en-US". */
export function currentLocale(): string {
  try {
    return new Intl.DateTimeFormat().resolvedOptions().locale || 'en-US';
  } catch {
    return 'en-US';
  }
}

/** The time zone of the platform's default date-time formatting, else "UTC". */
export function currentTimeZone(): string {
  try {
    return new Intl.DateTimeFormat().resolvedOptions().timeZone || 'UTC';
  } catch {
    return 'UTC';
  }
}

export const waitMs = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));
