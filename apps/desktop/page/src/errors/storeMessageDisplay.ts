import { parseVaultMessage } from '@quillmark/markdown-store';

// How the error band reads a text of the error list: the store message it is, if any,
// and the text the user sees.

export interface StoreMessageInfo {
  code: string;
  path?: string;
  params: Readonly<Record<string, string>>;
}

export function storeMessageInfo(text: string): StoreMessageInfo | null {
  const parsed = parseVaultMessage(text);
  if (!parsed) return null;
  return { code: parsed.code, path: parsed.path, params: parsed.params };
}

export function displayStoreMessage(text: string): string {
  return text;
}
