import type { Task } from '@quillmark/core';
import { comparePaths } from './pathOrder';
import type { ListingChanges, TaskFileListing } from './vaultCommands';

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
  // lists only what changed since, and the error lines it gave.
  listing: string | undefined;
  listingErrors: readonly string[] = [];
  // The paths of that listing, in its order.
  private order: readonly string[] = [];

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

  // Whether a listing of the changes since the one held here shows only what this cache knows
  // already (each changed file as noted after a save, each removed path forgotten since), with
  // the same error lines and as many files as held here. If so, it now holds that listing.
  takesAll(list: TaskFileListing & { changes: ListingChanges }): boolean {
    const { files, changes, errors } = list;
    const known =
      this.entries.size === changes.count &&
      sameTexts(errors, this.listingErrors) &&
      changes.removed.every((path) => !this.entries.has(path)) &&
      files.every((file) => this.take(file) !== undefined);
    if (known) {
      this.listing = list.listing;
      this.order = orderAfter(this.order, files, changes.removed);
    }
    return known;
  }

  // The files of the folder after a listing of the changes since the one held here, in path
  // order: the changed ones as listed, the others as held (without their texts). Undefined when
  // a file held is missing here or they do not add up to the count the listing gave.
  filesAfter(changed: readonly CachedFile[], changes: ListingChanges): CachedFile[] | undefined {
    const paths = orderAfter(this.order, changed, changes.removed);
    if (paths.length !== changes.count) return undefined;
    const listed = new Map(changed.map((file) => [file.path, file]));
    const files: CachedFile[] = [];
    for (const path of paths) {
      const file = listed.get(path);
      if (file) {
        files.push(file);
        continue;
      }
      const entry = this.entries.get(path);
      if (!entry) return undefined;
      const { mtimeMs, contentHash } = entry;
      files.push({ path, content: entry.content ?? '', mtimeMs, contentHash });
    }
    return files;
  }

  // A path a save moved a task away from.
  forget(path: string): void {
    this.entries.delete(path);
  }

  // Holds the paths read this time, in their order, and forgets the files that were not read.
  retain(paths: readonly string[]): void {
    this.order = paths;
    const read = new Set(paths);
    for (const path of this.entries.keys()) if (!read.has(path)) this.entries.delete(path);
  }

  get size(): number {
    return this.entries.size;
  }
}

// The paths of a listing after the changes since: without those removed, with those changed or
// added in their places. Both lists are in path order, and so is the result.
function orderAfter(
  order: readonly string[],
  changed: readonly CachedFile[],
  removed: readonly string[],
): readonly string[] {
  const held = ({ path }: CachedFile) => order[placeOf(order, path) - 1] === path;
  if (removed.length === 0 && changed.every(held)) return order;
  const skip = new Set(removed);
  for (const file of changed) skip.add(file.path);
  const kept = order.filter((path) => !skip.has(path));
  const paths: string[] = [];
  let from = 0;
  for (const { path } of changed) {
    const at = placeOf(kept, path);
    for (; from < at; from += 1) paths.push(kept[from]);
    paths.push(path);
  }
  for (; from < kept.length; from += 1) paths.push(kept[from]);
  return paths;
}

// The first index whose path sorts after `path`.
function placeOf(paths: readonly string[], path: string): number {
  let low = 0;
  let high = paths.length;
  while (low < high) {
    const middle = (low + high) >> 1;
    if (comparePaths(paths[middle], path) <= 0) low = middle + 1;
    else high = middle;
  }
  return low;
}

function sameTexts(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((text, at) => text === b[at]);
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
