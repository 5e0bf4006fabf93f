// Limits for a store that reads task files itself.
import { VaultMessageError } from './messages';

export const TASK_FILE_MAX_BYTES = 1_048_576;
export const TASK_FILE_LIMIT_TEXT = '1 MB';

/** Decodes task-file bytes as strict UTF-8, keeping a byte-order mark for the reader. */
export function decodeTaskFileBytes(bytes: Uint8Array): string {
  if (bytes.byteLength > TASK_FILE_MAX_BYTES) {
    throw new VaultMessageError('tooLarge', { limit: TASK_FILE_LIMIT_TEXT });
  }
  try {
    return new TextDecoder('utf-8', { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    throw new VaultMessageError('notUtf8');
  }
}
