import { parseVaultMessage, VAULT_MESSAGE_CODES } from '@quillmark/markdown-store';
import { translate } from '../texts';

// The catalogue key of each store message code.
export const vaultMessageKey: Readonly<Record<string, string>> = Object.freeze(
  Object.fromEntries(VAULT_MESSAGE_CODES.map((code) => [code, `vaultMessage.${code}`])),
);

// A known store message in the user's language; any other text unchanged.
export function showVaultMessage(text: string | null | undefined, t = translate): string {
  if (text === null || text === undefined) return '';
  const parsed = parseVaultMessage(text);
  if (!parsed) return text;
  const key = vaultMessageKey[parsed.code];
  if (!key) return text;
  const params: Record<string, string> = { ...parsed.params };
  if (params.detail !== undefined) params.detail = showVaultMessage(params.detail, t);
  const message = t(key, params);
  return parsed.path !== undefined
    ? t('vaultMessage.inFile', { path: parsed.path, message })
    : message;
}

// The folder of a bare refusal of an ungranted folder; otherwise the empty text.
export function rootNotChosenPath(text: string | null | undefined): string {
  const parsed = text ? parseVaultMessage(text) : null;
  if (!parsed || parsed.code !== 'rootNotChosen' || parsed.path !== undefined) return '';
  return parsed.params.path ?? '';
}

export function isCopyKeptMessage(text: string | null | undefined): boolean {
  const parsed = text ? parseVaultMessage(text) : null;
  return parsed?.code === 'externalChange' || parsed?.code === 'displaced';
}
