// Paths inside a folder the browser picked: walked from the picked folder one name at a time.
// Only a not-found error means "absent"; every other error fails the step with its message.

export interface FileLike {
  size: number;
  lastModified: number;
  arrayBuffer(): Promise<ArrayBuffer>;
}

export interface WritableLike {
  write(data: string | Uint8Array): Promise<void>;
  close(): Promise<void>;
  abort?(reason?: unknown): Promise<void>;
}

export interface FileHandleLike {
  kind: 'file';
  name: string;
  getFile(): Promise<FileLike>;
  createWritable(): Promise<WritableLike>;
}

export interface DirectoryLike {
  kind: 'directory';
  name: string;
  getDirectoryHandle(name: string, options?: { create?: boolean }): Promise<DirectoryLike>;
  getFileHandle(name: string, options?: { create?: boolean }): Promise<FileHandleLike>;
  removeEntry(name: string): Promise<void>;
  values(): AsyncIterable<DirectoryLike | FileHandleLike>;
}

export interface ReadFile {
  bytes: Uint8Array;
  lastModified: number;
}

export function isNotFound(error: unknown): boolean {
  return (error as { name?: unknown } | null)?.name === 'NotFoundError';
}

async function orAbsent<T>(step: Promise<T>): Promise<T | null> {
  try {
    return await step;
  } catch (error) {
    if (isNotFound(error)) return null;
    throw error;
  }
}

export function pathSegments(path: string): string[] {
  return path.split('/').filter((segment) => segment !== '');
}

export function joinPath(folder: string, name: string): string {
  return folder === '' ? name : `${folder}/${name}`;
}

export function splitName(path: string): { folder: string; name: string } {
  const slash = path.lastIndexOf('/');
  return { folder: slash < 0 ? '' : path.slice(0, slash), name: path.slice(slash + 1) };
}

// The folder at a path; null when absent (never with create).
export async function folderAt(
  root: DirectoryLike,
  path: string,
  create = false,
): Promise<DirectoryLike | null> {
  let folder = root;
  for (const segment of pathSegments(path)) {
    const next = await orAbsent(folder.getDirectoryHandle(segment, { create }));
    if (!next) return null;
    folder = next;
  }
  return folder;
}

export async function fileAt(root: DirectoryLike, path: string): Promise<FileHandleLike | null> {
  const { folder, name } = splitName(path);
  const parent = await folderAt(root, folder);
  return parent ? orAbsent(parent.getFileHandle(name)) : null;
}

export async function readFileAt(root: DirectoryLike, path: string): Promise<ReadFile | null> {
  const handle = await fileAt(root, path);
  if (!handle) return null;
  const file = await orAbsent(handle.getFile());
  if (!file) return null;
  return { bytes: new Uint8Array(await file.arrayBuffer()), lastModified: file.lastModified };
}

// Replaces the whole file, creating the folders on the way; gives its new modification time.
export async function writeFileAt(
  root: DirectoryLike,
  path: string,
  data: string | Uint8Array,
): Promise<number> {
  const { folder, name } = splitName(path);
  const parent = (await folderAt(root, folder, true))!;
  const handle = await parent.getFileHandle(name, { create: true });
  const writable = await handle.createWritable();
  try {
    await writable.write(data);
    await writable.close();
  } catch (error) {
    await writable.abort?.(error).catch(() => undefined);
    throw error;
  }
  try {
    return (await handle.getFile()).lastModified;
  } catch {
    return 0;
  }
}

// Removing a file that is already gone is no error.
export async function removeFileAt(root: DirectoryLike, path: string): Promise<void> {
  const { folder, name } = splitName(path);
  const parent = await folderAt(root, folder);
  if (parent) await orAbsent(parent.removeEntry(name));
}

export interface FoundFile {
  path: string;
  handle: FileHandleLike;
}

// Every file below a folder whose name is accepted, in the order the browser lists them.
export async function walkFiles(
  root: DirectoryLike,
  path: string,
  accept: (name: string) => boolean,
  recursive = true,
): Promise<FoundFile[]> {
  const found: FoundFile[] = [];
  const visit = async (folder: DirectoryLike, at: string) => {
    for await (const entry of folder.values()) {
      const entryPath = joinPath(at, entry.name);
      if (entry.kind === 'directory') {
        if (recursive) await visit(entry, entryPath);
      } else if (accept(entry.name)) found.push({ path: entryPath, handle: entry });
    }
  };
  const start = await folderAt(root, path);
  if (start) await visit(start, path);
  return found;
}
