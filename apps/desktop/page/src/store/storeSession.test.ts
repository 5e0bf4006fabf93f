import type { MatrixProfile, Task } from '@quillmark/core';
import { describe, expect, it, vi } from 'vitest';
import { RECENT_VAULT_PATHS_KEY, VAULT_PATH_KEY, type PathStorage } from './folderMemory';
import { cancelError } from './storeErrors';
import { StoreSession, type SessionStore, type StoreSessionDeps } from './storeSession';
import type { OpenVaultResult, StoreResult, TaskChange, VaultRoot } from './storeTypes';

const task = (id: string, title = id, contentHash?: string) =>
  ({ id, title, contentHash }) as unknown as Task;

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

function memoryStorage(
  initial: Record<string, string> = {},
): PathStorage & { data: Record<string, string> } {
  const data = { ...initial };
  return {
    data,
    read: (k) => (k in data ? data[k] : null),
    write: (k, v) => void (data[k] = v),
  };
}

const REFUSAL = (path: string) =>
  `The app does not have your permission to use the task folder at ${path}. Nothing in it was changed. Choose the folder again to let the app open it.`;

function opened(path: string, tasks: Task[] = [], recreated = false): OpenVaultResult {
  return { root: { kind: 'desktop', path }, tasks, errors: [], recreated };
}

function setup(overrides: Partial<SessionStore> = {}, storage = memoryStorage()) {
  const store: SessionStore = {
    storeAvailable: () => true,
    openVault: vi.fn(async (options) => opened(options.rootPath ?? '/default')),
    defaultRootPath: vi.fn(async () => '/default'),
    adoptRoots: vi.fn(async () => []),
    rereadDesktop: vi.fn(async () => ({ tasks: [], errors: [] })),
    watchVault: vi.fn(async () => true),
    applyHistory: vi.fn(async () => ({ tasks: [], errors: [] })),
    readMatrices: vi.fn(async () => ({ matrices: [] as MatrixProfile[], unreadable: false })),
    writeMatrices: vi.fn(async () => undefined),
    ...overrides,
  };
  const recorded: TaskChange[][] = [];
  const rebased: TaskChange[][] = [];
  let profiles: MatrixProfile[] = [{ id: 'general', name: 'General' } as MatrixProfile];
  const history = {
    recordChanges: vi.fn((changes: TaskChange[]) => void recorded.push(changes)),
    rebaseHistory: vi.fn((changes: TaskChange[]) => void rebased.push(changes)),
    resetHistory: vi.fn(),
  };
  const deps: StoreSessionDeps = {
    store,
    history,
    matrices: {
      profiles: () => profiles,
      setProfiles: (list) => void (profiles = list),
      merge: (list) => (list.some((p) => p.id === 'general') ? list : [profiles[0], ...list]),
    },
    storage,
    translate: (key, params) => (params ? `${key} ${JSON.stringify(params)}` : key),
    rootNotChosenPath: (message) =>
      /^The app does not have your permission to use the task folder at (.+)\. Nothing in it was changed\./.exec(
        message,
      )?.[1] ?? '',
  };
  const session = new StoreSession(deps);
  return { session, store, history, recorded, rebased, storage, profiles: () => profiles };
}

describe('store session: changes', () => {
  it('writes two quick edits in order, the second seeing the list the first left', async () => {
    const { session, recorded } = setup();
    await session.openVaultFolder({ rootPath: '/t', trusted: true });
    const first = deferred<StoreResult>();
    const seen: string[][] = [];
    const a = session.runStoreChange(async (tasks) => {
      seen.push(tasks.map((t) => t.title));
      return first.promise;
    });
    const b = session.runStoreChange(async (tasks, prev) => {
      seen.push(tasks.map((t) => t.title));
      return {
        tasks: [...prev.tasks.map((t) => ({ ...t, title: 'B' }) as Task)],
        errors: prev.errors,
      };
    });
    await Promise.resolve();
    first.resolve({ tasks: [task('x', 'A')], errors: [] });
    await a;
    await b;
    expect(seen).toEqual([[], ['A']]);
    expect(session.getState().tasks.map((t) => t.title)).toEqual(['B']);
    expect(recorded).toHaveLength(2);
  });

  describe('a change drawn before it is saved', () => {
    const titled = (title: string) => (tasks: Task[]) =>
      tasks.map((t) => ({ ...t, title }) as Task);
    const titles = (session: StoreSession) => session.getState().tasks.map((t) => t.title);

    it('shows the preview at once while the queued step works on the stored list', async () => {
      const { session, recorded } = setup({
        openVault: vi.fn(async () => opened('/t', [task('a', 'stored')])),
      });
      await session.openVaultFolder({ rootPath: '/t', trusted: true });
      const hold = deferred<void>();
      void session.queueStoreChange(() => hold.promise);
      const answer = deferred<StoreResult>();
      const seen: string[] = [];
      const change = session.runStoreChange(
        async (tasks) => {
          seen.push(...tasks.map((t) => t.title));
          return answer.promise;
        },
        { preview: titled('moved') },
      );
      expect(titles(session)).toEqual(['moved']);
      // A later change is drawn over the first one.
      const later = session.runStoreChange(async (_tasks, prev) => prev, {
        preview: (tasks) => tasks.map((t) => ({ ...t, title: `${t.title}+` }) as Task),
      });
      expect(titles(session)).toEqual(['moved+']);
      hold.resolve();
      await new Promise((done) => setTimeout(done, 0));
      expect(seen).toEqual(['stored']);
      answer.resolve({ tasks: [task('a', 'saved')], errors: [] });
      await change;
      expect(titles(session)).toEqual(['saved+']);
      await later;
      expect(titles(session)).toEqual(['saved']);
      expect(recorded[0]).toEqual([
        { id: 'a', before: task('a', 'stored'), after: task('a', 'saved') },
      ]);
    });

    it.each([
      ['a failure', () => Promise.reject('disk full'), ['disk full']],
      [
        'an answer that applied nothing',
        async () => ({ tasks: [task('a', 'stored')], errors: ['no'], mutationApplied: false }),
        ['no'],
      ],
      ['no answer', async () => null, []],
    ])('takes the preview back after %s', async (_, operation, errors) => {
      const { session } = setup({
        openVault: vi.fn(async () => opened('/t', [task('a', 'stored')])),
      });
      await session.openVaultFolder({ rootPath: '/t', trusted: true });
      await session
        .runStoreChange(operation as () => Promise<StoreResult | null>, {
          preview: titled('moved'),
        })
        .catch(() => undefined);
      expect(titles(session)).toEqual(['stored']);
      expect(session.getState().errors).toEqual(errors);
    });

    it('drops the previews of a folder left behind', async () => {
      const { session } = setup({
        openVault: vi.fn(async (options) => opened(options.rootPath ?? '', [task('a', 'stored')])),
      });
      await session.openVaultFolder({ rootPath: '/one', trusted: true });
      const hold = deferred<StoreResult>();
      const change = session.runStoreChange(() => hold.promise, { preview: titled('moved') });
      await Promise.resolve();
      await session.openVaultFolder({ rootPath: '/two', trusted: true });
      expect(titles(session)).toEqual(['stored']);
      hold.resolve({ tasks: [], errors: [] });
      await change;
      expect(titles(session)).toEqual(['stored']);
    });

    it('draws nothing without a folder', () => {
      const { session } = setup();
      void session.runStoreChange(async () => null, { preview: titled('moved') });
      session.changeInMemory(() => [task('a', 'memory')]);
      expect(titles(session)).toEqual(['memory']);
    });
  });

  it('drops an answer that arrives after another folder was opened, recording nothing', async () => {
    const { session, recorded } = setup();
    await session.openVaultFolder({ rootPath: '/one', trusted: true });
    const late = deferred<StoreResult>();
    const change = session.runStoreChange(() => late.promise);
    await Promise.resolve();
    await session.openVaultFolder({ rootPath: '/two', trusted: true });
    late.resolve({ tasks: [task('ghost')], errors: ['ghost error'] });
    await expect(change).resolves.toBeUndefined();
    expect(session.getState().tasks).toEqual([]);
    expect(session.getState().errors).toEqual([]);
    expect(session.getState().root).toEqual({ kind: 'desktop', path: '/two' });
    expect(recorded).toEqual([]);
  });

  it('skips a queued step of the old folder that had not started yet', async () => {
    const { session } = setup();
    await session.openVaultFolder({ rootPath: '/one', trusted: true });
    const hold = deferred<void>();
    void session.queueStoreChange(() => hold.promise);
    const operation = vi.fn(async () => ({ tasks: [], errors: [] }));
    const change = session.runStoreChange(operation);
    await session.openVaultFolder({ rootPath: '/two', trusted: true });
    hold.resolve();
    await change;
    expect(operation).not.toHaveBeenCalled();
  });

  it('shows a failure as the one error, passes it on, and goes on with the next step', async () => {
    const { session } = setup();
    await session.openVaultFolder({ rootPath: '/t', trusted: true });
    session.setErrors(['older']);
    await expect(session.runStoreChange(async () => Promise.reject('disk full'))).rejects.toBe(
      'disk full',
    );
    expect(session.getState().errors).toEqual(['disk full']);
    await expect(session.runStoreChange(async () => Promise.reject({}))).rejects.toEqual({});
    expect(session.getState().errors).toEqual(['vault.saveFailed']);
    const ok = await session.runStoreChange(async () => ({ tasks: [task('a')], errors: [] }));
    expect(ok?.tasks).toHaveLength(1);
  });

  it('records no step when nothing changed, and rebases writes kept out of the history', async () => {
    const { session, recorded, rebased } = setup();
    await session.openVaultFolder({ rootPath: '/t', trusted: true });
    await session.runStoreChange(async () => ({
      tasks: [task('a')],
      errors: [],
      mutationApplied: false,
    }));
    expect(recorded).toEqual([]);
    await session.runStoreChange(async () => ({ tasks: [task('b')], errors: [] }), {
      recordHistory: false,
    });
    expect(recorded).toEqual([]);
    expect(rebased).toHaveLength(1);
  });

  it('keeps the error list when the answer carries none and counts its own writes as recent', async () => {
    let now = 10_000;
    const { session } = setup();
    (session as unknown as { deps: StoreSessionDeps }).deps.now = () => now;
    await session.openVaultFolder({ rootPath: '/t', trusted: true });
    session.setErrors(['kept']);
    await session.runStoreChange(async () => ({ tasks: [task('a')] }) as unknown as StoreResult);
    expect(session.getState().errors).toEqual(['kept']);
    expect(session.recentlyMutated()).toBe(true);
    now += 1500;
    expect(session.recentlyMutated()).toBe(false);
  });

  it('re-reads without clearing the errors on a clean read, and adds a failing read', async () => {
    const rereadDesktop = vi
      .fn()
      .mockResolvedValueOnce({ tasks: [task('a')], errors: [] })
      .mockRejectedValueOnce('The task folder is no longer at /t.');
    const { session } = setup({ rereadDesktop });
    await session.openVaultFolder({ rootPath: '/t', trusted: true });
    session.setErrors(['shown']);
    await session.rereadVault();
    expect(session.getState()).toMatchObject({ tasks: [task('a')], errors: ['shown'] });
    await session.rereadVault();
    expect(session.getState().errors).toEqual(['shown', 'The task folder is no longer at /t.']);
    expect(session.getState().tasks).toHaveLength(1);
  });
  it('changes nothing when a re-read finds the tasks and errors shown, or nothing new', async () => {
    const a = task('a');
    const b = task('b');
    const rereadDesktop = vi
      .fn()
      .mockResolvedValueOnce({ tasks: [a, b], errors: ['x: bad'] })
      .mockResolvedValueOnce({ tasks: [a, b], errors: ['x: bad'] })
      .mockResolvedValueOnce(null)
      .mockResolvedValueOnce({ tasks: [a, task('b')], errors: [] });
    const { session } = setup({ rereadDesktop });
    await session.openVaultFolder({ rootPath: '/t', trusted: true });
    await session.rereadVault();
    const shown = session.getState();
    const listener = vi.fn();
    session.subscribe(listener);
    await session.rereadVault();
    // Nothing new since the last read and saves.
    await session.rereadVault();
    expect(listener).not.toHaveBeenCalled();
    expect(session.getState()).toBe(shown);
    await session.rereadVault();
    expect(listener).toHaveBeenCalledTimes(1);
    expect(session.getState().tasks).not.toBe(shown.tasks);
    expect(session.getState().errors).toBe(shown.errors);
  });
});

describe('store session: opening folders', () => {
  it('remembers the folder, resets the history and starts the watcher', async () => {
    const { session, store, history, storage } = setup();
    await expect(session.openVaultFolder({ rootPath: '/t', trusted: true })).resolves.toBe(true);
    expect(history.resetHistory).toHaveBeenCalledTimes(1);
    expect(store.watchVault).toHaveBeenCalledWith({ kind: 'desktop', path: '/t' });
    expect(storage.data[VAULT_PATH_KEY]).toBe('/t');
    expect(session.getState().recentPaths).toEqual(['/t']);
  });

  it('shows the open tasks first and the whole folder after its second read', async () => {
    const open = task('open');
    const rereadDesktop = vi.fn(async () => ({ tasks: [open, task('done')], errors: [] }));
    const { session } = setup({
      openVault: vi.fn(async () => ({ ...opened('/t', [open]), openOnly: true })),
      rereadDesktop,
    });
    const shown: number[] = [];
    session.subscribe(() => shown.push(session.getState().tasks.length));
    await session.openVaultFolder({ rootPath: '/t', trusted: true });
    await session.settled();
    expect(rereadDesktop).toHaveBeenCalledTimes(1);
    expect(shown[0]).toBe(1);
    expect(session.getState().tasks.map((t) => t.title)).toEqual(['open', 'done']);
  });

  it('ends a cancel quietly', async () => {
    const { session } = setup({ openVault: vi.fn(async () => Promise.reject(cancelError())) });
    session.setErrors(['before']);
    await expect(session.openVaultFolder()).resolves.toBe(false);
    expect(session.getState().errors).toEqual(['before']);
  });

  it('says so when no store is available here', async () => {
    const { session } = setup({ storeAvailable: () => false });
    await expect(session.openVaultFolder()).resolves.toBe(false);
    expect(session.getState().errors).toEqual(['vault.unsupported']);
  });

  it('shows a refused folder as it is, and wraps other failures of a silent open', async () => {
    const { session } = setup({
      openVault: vi
        .fn()
        .mockRejectedValueOnce(REFUSAL('/gone'))
        .mockRejectedValueOnce('create /x: Permission denied')
        .mockRejectedValueOnce(new Error('')),
    });
    await session.openVaultFolder({ rootPath: '/gone', silent: true });
    expect(session.getState().errors).toEqual([REFUSAL('/gone')]);
    await session.openVaultFolder({ rootPath: '/x', silent: true });
    expect(session.getState().errors).toEqual([
      'vault.openLastFailed {"message":"create /x: Permission denied"}',
    ]);
    await session.openVaultFolder({ rootPath: '/x' });
    expect(session.getState().errors).toEqual(['vault.openFailed']);
  });
});

describe('store session: start-up', () => {
  it('adopts remembered folders and opens the last one, telling when it was recreated', async () => {
    const storage = memoryStorage({
      [VAULT_PATH_KEY]: '/home/me/Tasks',
      [RECENT_VAULT_PATHS_KEY]: '["/home/me/Old"]',
    });
    const openVault = vi.fn(async (o: { rootPath?: string }) => opened(o.rootPath!, [], true));
    const { session, store } = setup({ openVault }, storage);
    const loaded = vi.fn();
    await session.startUp(() => true, loaded);
    expect(store.adoptRoots).toHaveBeenCalledWith([
      '/home/me/Tasks',
      '/home/me/Tasks',
      '/home/me/Old',
    ]);
    expect(openVault).toHaveBeenCalledWith(
      expect.objectContaining({ rootPath: '/home/me/Tasks', trusted: true }),
    );
    expect(session.getState().tasks).toEqual([]);
    expect(session.getState().errors).toEqual(['vault.recreated {"path":"/home/me/Tasks"}']);
    expect(session.getState().defaultPath).toBe('/default');
    expect(loaded).toHaveBeenCalledTimes(1);
  });

  it('shows the refusal of a remembered folder the back end does not grant as it is', async () => {
    const storage = memoryStorage({ [VAULT_PATH_KEY]: '/mnt/usb/Tasks' });
    const { session } = setup(
      { openVault: vi.fn(async () => Promise.reject(REFUSAL('/mnt/usb/Tasks'))) },
      storage,
    );
    await session.startUp(
      () => true,
      () => undefined,
    );
    expect(session.getState().errors).toEqual([REFUSAL('/mnt/usb/Tasks')]);
    expect(session.getState().root).toBeNull();
  });

  it('opens the default folder instead of an old app-data folder, without the recreated text', async () => {
    const storage = memoryStorage({
      [VAULT_PATH_KEY]: '/h/.local/share/raz.adedidirazo.ziro/Task Vault',
    });
    const openVault = vi.fn(async (o: { rootPath?: string }) => opened(o.rootPath!, [], true));
    const { session } = setup({ openVault }, storage);
    await session.startUp(
      () => true,
      () => undefined,
    );
    expect(openVault).toHaveBeenCalledWith(expect.objectContaining({ rootPath: '/default' }));
    expect(session.getState().errors).toEqual([]);
  });

  // Picking another folder in the tour must not leave an empty default folder behind.
  it.each([
    ['a first run, no default folder yet', true, false, null],
    ['a first run, the default folder already there', true, true, '/default'],
    ['a later run, no default folder yet', false, false, '/default'],
  ])('on %s', async (_name, firstRun, exists, openedPath) => {
    const folderExists = vi.fn(async () => exists);
    const { session, store } = setup({ folderExists });
    const loaded = vi.fn();
    await session.startUp(() => true, loaded, firstRun);
    expect(session.getState().root).toEqual(
      openedPath ? { kind: 'desktop', path: openedPath } : null,
    );
    expect(store.openVault).toHaveBeenCalledTimes(openedPath ? 1 : 0);
    expect(session.getState().defaultPath).toBe('/default');
    expect(session.getState().errors).toEqual([]);
    expect(loaded).toHaveBeenCalledTimes(1);
  });

  it('opens a remembered folder on a first run without looking for the default one', async () => {
    const folderExists = vi.fn(async () => false);
    const { session } = setup({ folderExists }, memoryStorage({ [VAULT_PATH_KEY]: '/mine' }));
    await session.startUp(
      () => true,
      () => undefined,
      true,
    );
    expect(session.getState().root).toEqual({ kind: 'desktop', path: '/mine' });
    expect(folderExists).not.toHaveBeenCalled();
  });

  it('opens nothing outside the desktop app, and stops when the frame went away', async () => {
    const none = setup({ defaultRootPath: vi.fn(async () => null) });
    const loaded = vi.fn();
    await none.session.startUp(() => true, loaded);
    expect(none.store.openVault).not.toHaveBeenCalled();
    expect(loaded).toHaveBeenCalled();

    const gone = setup();
    const loadedGone = vi.fn();
    await gone.session.startUp(() => false, loadedGone);
    expect(gone.store.openVault).not.toHaveBeenCalled();
    expect(loadedGone).not.toHaveBeenCalled();
  });

  it('reports a failing start-up with the default-folder text', async () => {
    const { session } = setup({
      defaultRootPath: vi.fn(async () =>
        Promise.reject('Could not resolve the user home directory.'),
      ),
    });
    await session.startUp(
      () => true,
      () => undefined,
    );
    expect(session.getState().errors).toEqual([
      'vault.openDefaultFailed {"message":"Could not resolve the user home directory."}',
    ]);
  });
});

describe('store session: matrix list', () => {
  it("writes this computer's list when the folder has none, and adopts the folder's list", async () => {
    const readMatrices = vi
      .fn()
      .mockResolvedValueOnce({ matrices: null, unreadable: false })
      .mockResolvedValueOnce({ matrices: [{ id: 'work', name: 'Work' }], unreadable: false });
    const { session, store, profiles } = setup({ readMatrices });
    await session.openVaultFolder({ rootPath: '/a', trusted: true });
    await session.settled();
    expect(store.writeMatrices).toHaveBeenCalledWith({ kind: 'desktop', path: '/a' }, [
      { id: 'general', name: 'General' },
    ]);
    await session.openVaultFolder({ rootPath: '/b', trusted: true });
    await session.settled();
    expect(profiles().map((p) => p.id)).toEqual(['general', 'work']);
  });

  it('never writes over a list it cannot read, and says so once', async () => {
    const readMatrices = vi.fn(async () => ({ matrices: null, unreadable: true }));
    const { session, store } = setup({ readMatrices });
    await session.openVaultFolder({ rootPath: '/a', trusted: true });
    await session.updateMatrices((list) => [...list, { id: 'x', name: 'X' } as MatrixProfile]);
    await session.updateMatrices((list) => list);
    expect(store.writeMatrices).not.toHaveBeenCalled();
    expect(session.getState().errors).toEqual(['vault.matricesUnreadable']);
  });

  it('applies a matrix change to the list read again from the folder', async () => {
    const root: VaultRoot = { kind: 'desktop', path: '/a' };
    const readMatrices = vi
      .fn()
      .mockResolvedValueOnce({ matrices: [{ id: 'general', name: 'General' }], unreadable: false })
      .mockResolvedValueOnce({
        matrices: [
          { id: 'general', name: 'General' },
          { id: 'home', name: 'Home' },
        ],
        unreadable: false,
      });
    const { session, store } = setup({ readMatrices });
    await session.updateMatrices((list) => list); // no folder: nothing
    expect(readMatrices).not.toHaveBeenCalled();
    await session.openVaultFolder({ rootPath: '/a', trusted: true });
    await session.updateMatrices((list) => [...list, { id: 'x', name: 'X' } as MatrixProfile]);
    expect(store.writeMatrices).toHaveBeenCalledWith(root, [
      { id: 'general', name: 'General' },
      { id: 'home', name: 'Home' },
      { id: 'x', name: 'X' },
    ]);
  });
});

describe('store session: undo and redo', () => {
  it('applies a step through the folder and hands back the rebased changes', async () => {
    const rebasedChanges: TaskChange[] = [{ id: 'a', before: null, after: task('a') }];
    const applyHistory = vi.fn(async () => ({
      tasks: [task('a')],
      errors: ['note'],
      changes: rebasedChanges,
    }));
    const { session } = setup({ applyHistory });
    await session.openVaultFolder({ rootPath: '/t', trusted: true });
    const changes = await session.applyHistoryChange({ changes: [] }, 'undo', () => true);
    expect(changes).toBe(rebasedChanges);
    expect(session.getState()).toMatchObject({ tasks: [task('a')], errors: ['note'] });
    await expect(
      session.applyHistoryChange({ changes: [] }, 'redo', () => false),
    ).resolves.toBeUndefined();
    expect(applyHistory).toHaveBeenCalledTimes(1);
  });
});
