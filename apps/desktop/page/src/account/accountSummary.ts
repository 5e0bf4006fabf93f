// The hosted account as the page keeps it: one summary, read from the back end's answers.

export interface AccountDevice {
  credentialId: string;
  createdAt: string | null;
  lastUsedAt: string | null;
}

export interface AccountSummary {
  signedIn: boolean;
  accountId: string | null;
  email: string | null;
  emailIsPrivateRelay: boolean;
  configured: boolean;
  devices: AccountDevice[];
  error: string | null;
}

export function signedOutSummary(): AccountSummary {
  return {
    signedIn: false,
    accountId: null,
    email: null,
    emailIsPrivateRelay: false,
    configured: true,
    devices: [],
    error: null,
  };
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

const textOrNull = (value: unknown): string | null => (typeof value === 'string' ? value : null);

function normalizeDevices(value: unknown): AccountDevice[] {
  if (!Array.isArray(value)) return [];
  return value.filter(isRecord).flatMap((device) =>
    typeof device.credentialId === 'string'
      ? [
          {
            credentialId: device.credentialId,
            createdAt: textOrNull(device.createdAt),
            lastUsedAt: textOrNull(device.lastUsedAt),
          },
        ]
      : [],
  );
}

/** Keeps what the page uses of an account answer; anything else is the signed-out summary. */
export function normalizeAccountSummary(answer: unknown): AccountSummary {
  if (!isRecord(answer)) return signedOutSummary();
  const email = typeof answer.email === 'string' && answer.email !== '' ? answer.email : null;
  return {
    signedIn: answer.signedIn === true,
    accountId: textOrNull(answer.accountId),
    email,
    emailIsPrivateRelay: answer.emailIsPrivateRelay === true,
    configured: answer.configured !== false,
    devices: normalizeDevices(answer.devices),
    error: textOrNull(answer.error),
  };
}

// The service no longer accepts this computer; the local sign-in is still stored.
export const isExpired = (summary: Pick<AccountSummary, 'error'> | null | undefined) =>
  summary?.error === 'UNAUTHENTICATED';
