// How the error band reads a text of the error list: the store message it is, if any,
// and the text the user sees. Store-message recognition plugs in here.

export interface StoreMessageInfo {
  code: string;
  path?: string;
  params: Readonly<Record<string, string>>;
}

export function storeMessageInfo(_text: string): StoreMessageInfo | null {
  return null;
}

export function displayStoreMessage(text: string): string {
  return text;
}
