// An in-memory stand-in for the browser's folder handles: the same calls, the same error names
// (NotFoundError, TypeMismatchError), and failures that a test can switch on.
import type { DirectoryLike, FileHandleLike, FileLike, WritableLike } from '../folderAccess';

export type MemoryStep = 'read' | 'write' | 'remove';

interface Shared {
  tick: number;
  failures: Map<MemoryStep, Error>;
}

type Entry = MemoryDirectory | MemoryFile;

const domError = (name: string, message: string) => new DOMException(message, name);

function checkName(name: string): void {
  if (name === '' || name === '.' || name === '..' || name.includes('/')) {
    throw new TypeError(`Name is not allowed: ${name}`);
  }
}

function failIfSet(shared: Shared, step: MemoryStep): void {
  const failure = shared.failures.get(step);
  if (failure) throw failure;
}

export class MemoryFile implements FileHandleLike {
  readonly kind = 'file';
  bytes: Uint8Array = new Uint8Array();
  lastModified = 0;

  constructor(
    readonly name: string,
    private readonly shared: Shared,
  ) {}

  async getFile(): Promise<FileLike> {
    failIfSet(this.shared, 'read');
    const bytes = this.bytes.slice();
    return {
      size: bytes.length,
      lastModified: this.lastModified,
      arrayBuffer: async () => bytes.buffer as ArrayBuffer,
    };
  }

  async createWritable(): Promise<WritableLike> {
    failIfSet(this.shared, 'write');
    const parts: Uint8Array[] = [];
    return {
      write: async (data) => {
        failIfSet(this.shared, 'write');
        parts.push(typeof data === 'string' ? new TextEncoder().encode(data) : data.slice());
      },
      // Like the browser, the file changes only when the stream closes.
      close: async () => {
        const whole = new Uint8Array(parts.reduce((sum, part) => sum + part.length, 0));
        let at = 0;
        for (const part of parts) {
          whole.set(part, at);
          at += part.length;
        }
        this.bytes = whole;
        this.lastModified = ++this.shared.tick;
      },
      abort: async () => undefined,
    };
  }
}

export class MemoryDirectory implements DirectoryLike {
  readonly kind = 'directory';
  readonly entries = new Map<string, Entry>();

  constructor(
    readonly name = '',
    private readonly shared: Shared = { tick: 1_700_000_000_000, failures: new Map() },
  ) {}

  // Makes every later step of that kind fail with the error (null: succeed again).
  failOn(step: MemoryStep, error: Error | null): void {
    if (error) this.shared.failures.set(step, error);
    else this.shared.failures.delete(step);
  }

  async getDirectoryHandle(name: string, options?: { create?: boolean }): Promise<MemoryDirectory> {
    checkName(name);
    const entry = this.entries.get(name);
    if (entry instanceof MemoryDirectory) return entry;
    if (entry) throw domError('TypeMismatchError', `${name} is a file.`);
    if (!options?.create) throw domError('NotFoundError', `${name} was not found.`);
    failIfSet(this.shared, 'write');
    const created = new MemoryDirectory(name, this.shared);
    this.entries.set(name, created);
    return created;
  }

  async getFileHandle(name: string, options?: { create?: boolean }): Promise<MemoryFile> {
    checkName(name);
    const entry = this.entries.get(name);
    if (entry instanceof MemoryFile) return entry;
    if (entry) throw domError('TypeMismatchError', `${name} is a folder.`);
    if (!options?.create) throw domError('NotFoundError', `${name} was not found.`);
    failIfSet(this.shared, 'write');
    const created = new MemoryFile(name, this.shared);
    this.entries.set(name, created);
    return created;
  }

  async removeEntry(name: string): Promise<void> {
    checkName(name);
    if (!this.entries.has(name)) throw domError('NotFoundError', `${name} was not found.`);
    failIfSet(this.shared, 'remove');
    this.entries.delete(name);
  }

  async *values(): AsyncIterableIterator<Entry> {
    failIfSet(this.shared, 'read');
    yield* [...this.entries.values()];
  }

  // Test helpers: put and read whole files by vault-relative path, list every file.
  put(path: string, content: string | Uint8Array): void {
    const names = path.split('/');
    let folder: MemoryDirectory = this;
    for (const name of names.slice(0, -1)) {
      let next = folder.entries.get(name);
      if (!(next instanceof MemoryDirectory)) {
        next = new MemoryDirectory(name, this.shared);
        folder.entries.set(name, next);
      }
      folder = next;
    }
    const file = new MemoryFile(names[names.length - 1], this.shared);
    file.bytes = typeof content === 'string' ? new TextEncoder().encode(content) : content;
    file.lastModified = ++this.shared.tick;
    folder.entries.set(file.name, file);
  }

  bytes(path: string): Uint8Array | undefined {
    let entry: Entry | undefined = this;
    for (const name of path.split('/')) {
      entry = entry instanceof MemoryDirectory ? entry.entries.get(name) : undefined;
    }
    return entry instanceof MemoryFile ? entry.bytes : undefined;
  }

  text(path: string): string | undefined {
    const bytes = this.bytes(path);
    return bytes && new TextDecoder().decode(bytes);
  }

  files(prefix = ''): string[] {
    const found: string[] = [];
    for (const [name, entry] of this.entries) {
      const path = prefix ? `${prefix}/${name}` : name;
      if (entry instanceof MemoryDirectory) found.push(...entry.files(path));
      else found.push(path);
    }
    return found.sort();
  }
}
