import type { Task } from '@quillmark/core';

// What one version of a file gave: its task, or the text of why it is not one.
export type ParsedFile =
  { task: Task; failure?: undefined } | { task?: undefined; failure: string };

type Entry = ParsedFile & {
  contentHash: string;
  mtimeMs: unknown;
  content: string | null;
};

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

  // The id of the back end's listing these files came from, named in the next read so that it
  // leaves out the texts of the files unchanged since.
  listing: string | undefined;

  take(file: CachedFile): ParsedFile | undefined {
    const entry = this.entries.get(file.path);
    if (!entry || entry.mtimeMs !== file.mtimeMs) return undefined;
    const hash = String(file.contentHash ?? '');
    if (hash !== '') return entry.contentHash === hash ? entry : undefined;
    return entry.content === file.content ? entry : undefined;
  }

  keep(file: CachedFile, task: Task): void {
    this.entries.set(file.path, { ...this.version(file), task });
  }

  // A file that is not a task keeps its failure text, so that an unchanged listing of it
  // reports the same.
  keepFailure(file: CachedFile, failure: string): void {
    this.entries.set(file.path, { ...this.version(file), failure });
  }

  private version(file: CachedFile) {
    const contentHash = String(file.contentHash ?? '');
    return {
      contentHash,
      mtimeMs: file.mtimeMs,
      content: contentHash === '' ? file.content : null,
    };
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
