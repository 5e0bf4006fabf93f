import { VAULT_LAYOUT, conflictCopyCandidate, trashCandidate } from '@quillmark/markdown-store';
import { fileAt, joinPath, splitName, writeFileAt, type DirectoryLike } from './folderAccess';

async function writeAtFreeName(
  root: DirectoryLike,
  folder: string,
  nameFor: (attempt: number) => string,
  data: Uint8Array,
): Promise<string> {
  for (let attempt = 1; ; attempt += 1) {
    const path = joinPath(folder, nameFor(attempt));
    if (await fileAt(root, path)) continue;
    await writeFileAt(root, path, data);
    return path;
  }
}

// Keeps a file's bytes beside it as "{stem}.conflict-{ms}{suffix}.{ext}"; gives the copy's path.
export function conflictCopyName(
  root: DirectoryLike,
  path: string,
  data: Uint8Array,
  now: () => number,
): Promise<string> {
  const { folder, name } = splitName(path);
  const ms = now();
  return writeAtFreeName(root, folder, (attempt) => conflictCopyCandidate(name, ms, attempt), data);
}

// Keeps a file's bytes in the trash as "{stem}--deleted-{ms}{suffix}.md"; gives the trash path.
export function trashName(
  root: DirectoryLike,
  path: string,
  data: Uint8Array,
  now: () => number,
): Promise<string> {
  const { name } = splitName(path);
  const ms = now();
  return writeAtFreeName(
    root,
    VAULT_LAYOUT.trash,
    (attempt) => trashCandidate(name, ms, attempt),
    data,
  );
}
