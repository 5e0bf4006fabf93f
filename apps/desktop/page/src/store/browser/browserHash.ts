import { translate } from '../../texts';

function digester(): SubtleCrypto {
  const subtle = globalThis.crypto?.subtle;
  if (!subtle) throw new Error(translate('vault.browserNoCrypto'));
  return subtle;
}

export function hasDigest(): boolean {
  return Boolean(globalThis.crypto?.subtle);
}

// SHA-256 of a file's bytes, as 64 lower-case hexadecimal digits.
export async function bytesHash(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await digester().digest('SHA-256', bytes as BufferSource));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// The hash of a text as its UTF-8 file has it.
export function browserHash(text: string): Promise<string> {
  return bytesHash(new TextEncoder().encode(text));
}
