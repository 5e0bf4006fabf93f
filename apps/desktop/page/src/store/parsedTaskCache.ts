import type { Task } from '@quillmark/core';

interface Entry {
  contentHash: string;
  mtimeMs: unknown;
  content: string | null;
  task: Task;
}

export interface CachedFile {
  path: string;
  content: string;
  mtimeMs?: unknown;
  contentHash?: unknown;
}

// The tasks parsed from one folder's files, by path. A file read again with the same hash and
// time (or, without a hash, the same text) gives the same task object: nothing is parsed again,
// and the views see the task as unchanged. Tasks handed out are never changed in place.
export class ParsedTaskCache {
  private entries = new Map<string, Entry>();

  take(file: CachedFile): Task | undefined {
    const entry = this.entries.get(file.path);
    if (!entry || entry.mtimeMs !== file.mtimeMs) return undefined;
    const hash = String(file.contentHash ?? '');
    if (hash !== '') return entry.contentHash === hash ? entry.task : undefined;
    return entry.content === file.content ? entry.task : undefined;
  }

  keep(file: CachedFile, task: Task): void {
    const contentHash = String(file.contentHash ?? '');
    this.entries.set(file.path, {
      contentHash,
      mtimeMs: file.mtimeMs,
      content: contentHash === '' ? file.content : null,
      task,
    });
  }

  // Forgets the files that were not read this time.
  retain(paths: ReadonlySet<string>): void {
    for (const path of this.entries.keys()) if (!paths.has(path)) this.entries.delete(path);
  }

  get size(): number {
    return this.entries.size;
  }
}

const caches = new Map<string, ParsedTaskCache>();

// The cache of a desktop folder; only the folder read last is kept.
export function desktopTaskCache(rootPath: string): ParsedTaskCache {
  let cache = caches.get(rootPath);
  if (!cache) {
    caches.clear();
    cache = new ParsedTaskCache();
    caches.set(rootPath, cache);
  }
  return cache;
}
