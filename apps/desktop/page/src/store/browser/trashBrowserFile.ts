import { readFileAt, removeFileAt, type DirectoryLike } from './folderAccess';
import { trashName } from './setAsideNames';

// Moves a file into .quillmark/trash: copied first, so a failure never loses it.
export async function trashBrowserFile(
  root: DirectoryLike,
  path: string | undefined,
  now: () => number,
): Promise<void> {
  if (!path) return;
  const file = await readFileAt(root, path);
  if (file) await trashName(root, path, file.bytes, now);
  await removeFileAt(root, path);
}
