// Test support: a small frame that wires the store session, the undo history and the actions
// the way the application frame does.
import { mergeMatrixProfiles, type MatrixProfile, type Quadrant, type Task } from '@quillmark/core';
import { useRef, useState } from 'react';
import { vi } from 'vitest';
import { historyFailureText, useUndoHistory } from '../../history';
import { storageKeys } from '../../settings/storageKeys';
import { useAppSettings } from '../../settings/useAppSettings';
import type { StoreSession, SessionStore } from '../../store/storeSession';
import { useStoreSession } from '../../store/useStoreSession';
import { translate } from '../../texts';
import { memoryStorage } from '../../testing/memoryStorage';
import type { ActionDialogRequest, FrameActionContext, FrameView } from '../frameActionContext';
import { useFrameActions } from '../useFrameActions';

export interface TestFrameOptions {
  sessionStore?: Partial<SessionStore>;
  context?: Partial<FrameActionContext>;
  settings?: Record<string, unknown>;
  now?: () => number;
}

export function useTestFrame(options: TestFrameOptions = {}) {
  const sessionRef = useRef<StoreSession | null>(null);
  const [announced] = useState<string[]>(() => []);
  const [storage] = useState(() =>
    memoryStorage(
      options.settings ? { [storageKeys.appSettings]: JSON.stringify(options.settings) } : {},
    ),
  );
  const { appSettings, updateAppSettings } = useAppSettings(storage);
  const settingsRef = useRef(appSettings);
  settingsRef.current = appSettings;
  const [dialog, setDialog] = useState<ActionDialogRequest | null>(null);
  const [storageStatus, setStorageStatus] = useState('');
  const [view, setView] = useState<FrameView>('matrix');
  const [inlineAdd, setInlineAdd] = useState<Quadrant | null>(null);
  const [editing, setEditing] = useState<string | null>(null);
  const [toast, setToast] = useState<{ nextDue: string } | null>(null);
  const toastTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const showCompletionToast = (nextDue: string) => {
    if (toastTimer.current !== null) clearTimeout(toastTimer.current);
    setToast({ nextDue });
    toastTimer.current = setTimeout(() => setToast(null), 6500);
  };
  const history = useUndoHistory(
    (entry, direction, isCurrent) =>
      sessionRef.current!.applyHistoryChange(entry, direction, isCurrent),
    (direction, error) =>
      sessionRef.current!.setErrors([historyFailureText(direction, error, translate)]),
    (direction, entry) => void announced.push(`${direction} ${entry.changes.length}`),
    options.now,
  );
  const { session, state } = useStoreSession({
    history,
    matrices: {
      profiles: () => settingsRef.current.matrixProfiles,
      setProfiles: (matrixProfiles: MatrixProfile[]) => updateAppSettings({ matrixProfiles }),
      merge: (list: MatrixProfile[]) =>
        mergeMatrixProfiles(list, sessionRef.current?.getState().tasks ?? []),
    },
    deps: {
      storage: null,
      store: {
        storeAvailable: () => true,
        openVault: async () => ({
          root: { kind: 'desktop', path: '/v' },
          tasks: [],
          errors: [],
          recreated: false,
        }),
        defaultRootPath: async () => null,
        adoptRoots: async () => [],
        rereadDesktop: async () => ({ tasks: [], errors: [] }),
        watchVault: async () => true,
        applyHistory: async () => ({ tasks: [], errors: [] }),
        readMatrices: async () => ({ matrices: null, unreadable: false }),
        writeMatrices: async () => undefined,
        ...options.sessionStore,
      },
      now: options.now,
    },
  });
  sessionRef.current = session;
  const shownProfiles = mergeMatrixProfiles(appSettings.matrixProfiles, state.tasks);
  const activeMatrixId = shownProfiles.some((p) => p.id === appSettings.activeMatrixId)
    ? appSettings.activeMatrixId
    : 'general';
  const context: FrameActionContext = {
    session,
    settings: appSettings,
    updateSettings: updateAppSettings,
    activeMatrixId,
    shownProfiles,
    t: translate,
    announce: (text) => void announced.push(text),
    setErrors: (errors) => session.setErrors(errors),
    addError: session.addError,
    openDialog: setDialog,
    closeDialog: () => setDialog(null),
    setStorageStatus,
    setView,
    setInlineAddQuadrant: setInlineAdd,
    setEditingTaskId: setEditing,
    toggleNotes: vi.fn(),
    setSearchQuery: vi.fn(),
    openContextMenu: vi.fn(),
    closeContextMenu: vi.fn(),
    showWeekReview: vi.fn(),
    showCompletionToast,
    dismissReminderToast: vi.fn(),
    history,
    now: options.now,
    ...options.context,
  };
  const actions = useFrameActions(context);
  return {
    actions,
    session,
    state,
    history,
    settings: appSettings,
    announced,
    dialog,
    storageStatus,
    view,
    inlineAdd,
    editing,
    toast,
    context,
  };
}

export type TestFrame = ReturnType<typeof useTestFrame>;
export type { Task };
