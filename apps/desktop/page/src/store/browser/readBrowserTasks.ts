import {
  TASK_FILE_MAX_BYTES,
  VAULT_LAYOUT,
  VaultMessageError,
  decodeTaskFileBytes,
} from '@quillmark/markdown-store';
import { parseTaskFiles, type ReadTaskFile } from '../taskFileList';
import type { TaskListRead } from '../storeTypes';
import { browserHash } from './browserHash';
import { walkFiles, type DirectoryLike, type FoundFile } from './folderAccess';

const isTaskFileName = (name: string) =>
  name.endsWith('.md') && !name.includes('.conflict-') && !name.startsWith('.');

const isConflictCopyName = (name: string) =>
  name.endsWith('.md') && name.includes('.conflict-') && !name.startsWith('.');

// The files of Tasks, then Archive, in the order the browser lists them.
function walkTaskFolders(root: DirectoryLike, accept: (name: string) => boolean) {
  return Promise.all(
    [VAULT_LAYOUT.tasks, VAULT_LAYOUT.archive].map((path) => walkFiles(root, path, accept)),
  ).then((lists) => lists.flat());
}

async function readTaskFile({ path, handle }: FoundFile): Promise<ReadTaskFile> {
  const file = await handle.getFile();
  try {
    const content = decodeTaskFileBytes(new Uint8Array(await file.arrayBuffer()));
    return { path, content, mtimeMs: file.lastModified, contentHash: await browserHash(content) };
  } catch (failure) {
    if (!(failure instanceof VaultMessageError)) throw failure;
    return { path, content: '', failure };
  }
}

// Every task file of the folder, strictly read: too large or not UTF-8 is an error of its own.
export async function readBrowserTasks(root: DirectoryLike): Promise<TaskListRead> {
  const files: ReadTaskFile[] = [];
  for (const found of await walkTaskFolders(root, isTaskFileName)) {
    files.push(await readTaskFile(found));
  }
  return parseTaskFiles(files, []);
}

export interface LenientFile {
  path: string;
  name: string;
  content: string;
}

// Copies and trash files are read without the UTF-8 check; large ones are skipped.
export async function readLeniently(found: FoundFile[]): Promise<LenientFile[]> {
  const files: LenientFile[] = [];
  for (const { path, handle } of found) {
    const file = await handle.getFile();
    if (file.size > TASK_FILE_MAX_BYTES) continue;
    const content = new TextDecoder('utf-8', { ignoreBOM: true }).decode(await file.arrayBuffer());
    files.push({ path, name: handle.name, content });
  }
  return files;
}

// The conflict copies below Tasks and Archive, sorted by path.
export async function listBrowserConflictFiles(root: DirectoryLike): Promise<LenientFile[]> {
  const files = await readLeniently(await walkTaskFolders(root, isConflictCopyName));
  return files.sort((a, b) => a.path.localeCompare(b.path));
}

export async function listBrowserTrashFiles(root: DirectoryLike): Promise<LenientFile[]> {
  const found = await walkFiles(root, VAULT_LAYOUT.trash, (name) => name.endsWith('.md'), false);
  return readLeniently(found);
}
