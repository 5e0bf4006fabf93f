import { invoke } from '../bridge/bridge';

// Typed calls of the back end's task-folder commands; a rejection carries the back end's text.

export interface TaskFileRecord {
  path: string;
  content: string;
  mtimeMs: number;
  contentHash: string;
}

export interface TaskFileList {
  files: TaskFileRecord[];
  errors: string[];
}

export interface TaskFileListing {
  files: TaskFileRecord[];
  errors: string[];
  // This listing's id, to name in the next read.
  listing?: string;
  // Set when the read named the last listing: `files` then holds only the files changed or added
  // since; the others are as that listing gave them.
  changes?: ListingChanges;
}

// The paths gone since the listing a read named, and how many files the folder now holds.
export interface ListingChanges {
  removed: string[];
  count: number;
}

export interface WriteResult {
  written?: boolean | null;
  conflictPath?: string | null;
  displacedPath?: string | null;
  contentHash?: string | null;
  mtimeMs?: number | null;
}

export interface TrashEntry {
  name: string;
  content: string;
}

export interface BackupResult {
  destination: string;
  fileCount: number;
}

export interface WriteRequest {
  rootPath: string;
  relativePath: string;
  content: string;
  previousPath?: string | null;
  expectedContentHash?: string | null;
}

function emptyToNull(value: string | null | undefined): string | null {
  return value === undefined || value === null || value === '' ? null : value;
}

function asFileList(value: unknown): TaskFileList {
  const record = (value ?? {}) as Partial<TaskFileList>;
  return {
    files: Array.isArray(record.files) ? record.files : [],
    errors: Array.isArray(record.errors) ? record.errors.map(String) : [],
  };
}

export const vaultCommands = {
  defaultRoot: () => invoke<string>('vault_default_root'),
  chooseRoot: (title: string, startAt?: string) =>
    invoke<string | null>('vault_choose_root', startAt ? { title, startAt } : { title }),
  adoptRoots: (paths: string[]) => invoke<string[]>('vault_adopt_roots', { paths }),
  ensure: (rootPath: string) => invoke<boolean>('vault_ensure', { rootPath }),
  readMarkdownFiles: async (rootPath: string, since?: string): Promise<TaskFileListing> => {
    const answer = await invoke(
      'vault_read_markdown_files',
      since ? { rootPath, since } : { rootPath },
    );
    const { listing, removed, count } = (answer ?? {}) as Record<string, unknown>;
    return {
      ...asFileList(answer),
      listing: typeof listing === 'string' ? listing : undefined,
      changes:
        Array.isArray(removed) && typeof count === 'number'
          ? { removed: removed.map(String), count }
          : undefined,
    };
  },
  // The files of the open tasks alone ("Tasks/active"), without a listing id.
  readOpenTaskFiles: async (rootPath: string): Promise<TaskFileList> =>
    asFileList(await invoke('vault_read_markdown_files', { rootPath, part: 'open' })),
  listConflictCopies: async (rootPath: string) =>
    asFileList(await invoke('vault_list_conflict_copies', { rootPath })),
  readMatrices: (rootPath: string) => invoke<string | null>('vault_read_matrices', { rootPath }),
  writeTextFile: (request: WriteRequest) =>
    invoke<WriteResult | null>('vault_write_text_file', {
      rootPath: request.rootPath,
      relativePath: request.relativePath,
      content: request.content,
      previousPath: emptyToNull(request.previousPath),
      expectedContentHash: emptyToNull(request.expectedContentHash),
    }),
  deleteTaskFile: (rootPath: string, relativePath: string) =>
    invoke<null>('vault_delete_task_file', { rootPath, relativePath }),
  listTrash: async (rootPath: string) => {
    const list = await invoke<TrashEntry[] | null>('vault_list_trash', { rootPath });
    return Array.isArray(list) ? list : [];
  },
  removeTrashFile: (rootPath: string, name: string) =>
    invoke<null>('vault_remove_trash_file', { rootPath, name }),
  watch: (rootPath: string) => invoke<null>('vault_watch', { rootPath }),
  backup: (rootPath: string, title: string, filterName: string, defaultName: string) =>
    invoke<BackupResult | null>('vault_backup', { rootPath, title, filterName, defaultName }),
  openMarkdownFile: (rootPath: string, relativePath: string) =>
    invoke<null>('vault_open_markdown_file', { rootPath, relativePath }),
  revealTaskFile: (rootPath: string, relativePath: string) =>
    invoke<null>('vault_reveal_task_file', { rootPath, relativePath }),
  openFolder: (rootPath: string) => invoke<null>('vault_open_folder', { rootPath }),
  openTrashFolder: (rootPath: string) => invoke<null>('vault_open_trash_folder', { rootPath }),
  openAutoBackupFolder: (rootPath: string) =>
    invoke<null>('vault_open_auto_backup_folder', { rootPath }),
};

export type VaultCommands = typeof vaultCommands;
