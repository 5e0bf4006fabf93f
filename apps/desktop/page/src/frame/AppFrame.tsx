import { mergeMatrixProfiles, type MatrixProfile, type Quadrant, type Task } from '@quillmark/core';
import { useCallback, useEffect, useMemo, useRef, useState, type CSSProperties } from 'react';
import { errorText } from '../errors/errorText';
import { ErrorBand } from '../errors/ErrorBand';
import { isOnboardingDone } from '../settings/appSettings';
import { textScale } from '../settings/textSizes';
import { resolveTheme } from '../settings/themes';
import type { AppSettingsState } from '../settings/useAppSettings';
import { useOpenAtLogin } from '../settings/useOpenAtLogin';
import { useSystemDarkScheme } from '../settings/useSystemDarkScheme';
import { openTaskInEditor, revealTaskFile } from '../store/fileActions';
import { historyFailureText, useUndoHistory } from '../history';
import { useFrameActions } from '../actions';
import { exportTasks } from '../export/exportTasks';
import { ReminderToastNotice } from '../reminders/ReminderToastNotice';
import { useReminders } from '../reminders/useReminders';
import { useWeekReview } from '../reminders/useWeekReview';
import { WeekReviewCard } from '../reminders/WeekReviewCard';
import type { SessionMatrices, StoreSession } from '../store/storeSession';
import { recentPathsForDisplay } from '../store/folderMemory';
import { useStoreSession } from '../store/useStoreSession';
import type { Translator } from '../texts/translator';
import { CompletionToast } from './CompletionToast';
import type { ContextMenuState } from './contextMenuState';
import type { MenuAction, MenuEntry } from './contextMenuEntries';
import { DialogHost } from './DialogHost';
import { frameDialogs } from './frameDialogs';
import { settingsDialogs } from './settingsDialogs';
import type { FrameView } from './frameViews';
import { HistoryActions } from './HistoryActions';
import { historyAnnouncement } from './historyAnnouncement';
import { LiveAnnouncer } from './LiveAnnouncer';
import { MatrixSelector } from './MatrixSelector';
import { TaskContextMenu } from './TaskContextMenu';
import { TitleBar } from './TitleBar';
import { useAnnouncer } from './useAnnouncer';
import { useAutoBackup } from './useAutoBackup';
import { useCompletionToast } from './useCompletionToast';
import { useDialogQueue } from './useDialogQueue';
import { useQuickAddRequests } from './useQuickAddRequests';
import { useQuickAddShortcut } from './useQuickAddShortcut';
import { useQuitHandler } from './useQuitHandler';
import { useStableCallback } from './useStableCallback';
import { useSuppressedContextMenu } from './useSuppressedContextMenu';
import { useToday } from './useToday';
import { useTrayLabels } from './useTrayLabels';
import { useWindowShortcuts } from './useWindowShortcuts';
import {
  activeMatrixOf,
  computeViewContents,
  filterViewContents,
  searchCounts,
} from './viewContents';
import { ViewBar } from './ViewBar';
import { ViewSearch } from './ViewSearch';
import { ViewTabs } from './ViewTabs';

export interface AppFrameProps {
  settings: AppSettingsState;
  translator: Translator;
}

// The application frame: page-wide interface state, layout and the wiring of everything else.
export function AppFrame({ settings, translator }: AppFrameProps) {
  const { t } = translator;
  const { appSettings, updateAppSettings } = settings;
  const settingsRef = useRef(appSettings);
  settingsRef.current = appSettings;

  const matrices = useMemo<SessionMatrices>(
    () => ({
      profiles: () => settingsRef.current.matrixProfiles,
      setProfiles: (profiles) => updateAppSettings({ matrixProfiles: profiles }),
      merge: (profiles) => mergeMatrixProfiles(profiles),
    }),
    [updateAppSettings],
  );
  // The history applies its steps through the session, which records into the history.
  const sessionRef = useRef<StoreSession | null>(null);
  const { message, announce } = useAnnouncer();
  const history = useUndoHistory(
    (entry, direction, isCurrent) =>
      sessionRef.current!.applyHistoryChange(entry, direction, isCurrent),
    (direction, error) => sessionRef.current?.setErrors([historyFailureText(direction, error, t)]),
    (direction, entry) => announce(historyAnnouncement(direction, entry, t)),
  );
  const { session, state: store } = useStoreSession({ history, matrices });
  sessionRef.current = session;

  const [view, setView] = useState<FrameView>('matrix');
  const dialogs = useDialogQueue();
  const { dialog, currentDialog, openDialog, queueDialog, closeDialog } = dialogs;
  const [, setInlineAddQuadrant] = useState<Quadrant | null>(null);
  const [, setEditingTaskId] = useState<string | null>(null);
  const [, setExpandedNotes] = useState<ReadonlySet<string>>(() => new Set());
  const [contextMenu, setContextMenu] = useState<ContextMenuState | null>(null);
  const [searchQuery, setSearchQuery] = useState('');
  const [loaded, setLoaded] = useState(false);
  const today = useToday();
  const { completionToast, showCompletionToast } = useCompletionToast();
  const searchRef = useRef<HTMLInputElement | null>(null);
  const prefersDark = useSystemDarkScheme();

  // First folder opening, once.
  const started = useRef(false);
  useEffect(() => {
    if (started.current) return undefined;
    started.current = true;
    let alive = true;
    void session.startUp(
      () => alive,
      () => setLoaded(true),
    );
    return () => {
      alive = false;
    };
  }, [session]);

  useTrayLabels(translator);
  useSuppressedContextMenu();

  const profiles: MatrixProfile[] = useMemo(
    () => mergeMatrixProfiles(appSettings.matrixProfiles, store.tasks),
    [appSettings.matrixProfiles, store.tasks],
  );
  const activeMatrix = activeMatrixOf(appSettings.activeMatrixId, profiles);
  const allContents = useMemo(
    () => computeViewContents(store.tasks, activeMatrix, new Date()),
    // `today` is an input: the lists move on when the date does.
    [store.tasks, activeMatrix, today],
  );
  const shownContents = useMemo(
    () => filterViewContents(allContents, searchQuery),
    [allContents, searchQuery],
  );
  const counts = useMemo(
    () => searchCounts(allContents, shownContents, view, searchQuery),
    [allContents, shownContents, view, searchQuery],
  );
  void shownContents;

  const replaceErrors = useCallback((text: string) => session.setErrors([text]), [session]);
  const [storageStatus, setStorageStatus] = useState('');
  const weekReview = useWeekReview(store.tasks, today, loaded);

  const actions = useFrameActions({
    session,
    settings: appSettings,
    updateSettings: updateAppSettings,
    activeMatrixId: activeMatrix,
    shownProfiles: profiles,
    t,
    announce,
    setErrors: (errors) => session.setErrors(errors),
    addError: session.addError,
    openDialog,
    closeDialog,
    setStorageStatus,
    setView,
    setInlineAddQuadrant,
    setEditingTaskId,
    toggleNotes: (id) => setExpandedNotes((current) => toggled(current, id)),
    setSearchQuery,
    openContextMenu: (menu) =>
      setContextMenu({ ...menu, anchor: menu.anchor as HTMLElement | null }),
    closeContextMenu: () => setContextMenu(null),
    showWeekReview: weekReview.openWeekReview,
    showCompletionToast,
    dismissReminderToast: () => reminders.dismissReminderToast(),
    exportTasks,
    history,
  });
  const reminders = useReminders(store.tasks, actions.updateTaskQuietly);

  const quit = useQuitHandler((limitMs) => session.settle(limitMs));
  const quickAddShortcut = useQuickAddShortcut(appSettings.quickAddShortcut);
  const autoBackup = useAutoBackup(
    store.root,
    appSettings.autoBackup,
    (step) => session.queueStoreChange(step),
    session.addError,
  );
  const startup = useOpenAtLogin({
    onStateChange: actions.syncOpenAtLogin,
    onError: actions.openAtLoginFailed,
  });

  const closeTransient = useCallback(() => {
    setContextMenu(null);
    setInlineAddQuadrant(null);
    setEditingTaskId(null);
  }, []);

  const openQuickAdd = useStableCallback(() => {
    const shown = currentDialog();
    if (shown?.type === 'quickCapture') return;
    if (shown === null) {
      setView('matrix');
      closeTransient();
    }
    queueDialog({ type: 'quickCapture' });
  });
  useQuickAddRequests(openQuickAdd);

  useWindowShortcuts(
    {
      quit: () => void quit(),
      openSettings: () => openDialog({ type: 'settings' }),
      newTask: () => {
        setView('matrix');
        setContextMenu(null);
        setInlineAddQuadrant(1);
      },
      focusSearch: () => {
        searchRef.current?.focus();
        searchRef.current?.select();
      },
      undo: () => void actions.undo(),
      redo: () => void actions.redo(),
      escape: closeTransient,
    },
    () => currentDialog() !== null,
  );

  // A click anywhere closes the task menu.
  useEffect(() => {
    const onClick = () => setContextMenu(null);
    window.addEventListener('click', onClick);
    return () => window.removeEventListener('click', onClick);
  }, []);

  // First run: the welcome tour, once, when the folder turned out empty.
  const welcomed = useRef(false);
  useEffect(() => {
    if (welcomed.current || !loaded || dialog !== null) return;
    if (isOnboardingDone(appSettings) || store.tasks.length > 0) return;
    welcomed.current = true;
    openDialog({ type: 'welcome', source: 'firstRun' });
  }, [loaded, dialog, appSettings, store.tasks.length, openDialog]);

  const renderers = frameDialogs({
    root: store.root,
    tasks: store.tasks,
    close: closeDialog,
    restoreTrashItem: actions.restoreTrashItem,
    keepCopy: actions.keepCopyAction,
    discardCopy: actions.discardCopyAction,
    profiles,
    saveNewTask: actions.saveNewTask,
    saveSchedule: actions.saveSchedule,
    saveTagsAndPriority: actions.saveTagsAndPriority,
    confirmDeleteTask: actions.confirmDeleteTask,
    createMatrix: actions.createMatrix,
  });
  Object.assign(
    renderers,
    settingsDialogs({
      t,
      session,
      root: store.root,
      tasks: store.tasks,
      profiles,
      defaultPath: store.defaultPath,
      recentPaths: recentPathsForDisplay(
        store.recentPaths,
        store.root?.kind === 'desktop' ? store.root.path : '',
      ),
      storageStatus,
      settings,
      startup,
      quickAddShortcut,
      autoBackup,
      actions,
      quit: () => void quit(),
      openDialog,
      close: closeDialog,
    }),
  );

  // A request whose dialog is not part of this build closes at once, so it never blocks keys.
  useEffect(() => {
    if (dialog !== null && renderers[dialog.type] === undefined) closeDialog();
  });

  const onMenuAction = (action: MenuAction, entry: Extract<MenuEntry, { kind: 'item' }>) => {
    const menu = contextMenu;
    if (!menu) return;
    const task: Task = menu.task;
    setContextMenu(null);
    switch (action) {
      case 'reopen':
        void actions.reopenTask(task);
        break;
      case 'moveQuadrant':
        if (entry.quadrant !== undefined) void actions.moveTaskToQuadrant(task, entry.quadrant);
        break;
      case 'moveMatrix':
        if (entry.matrixId !== undefined) void actions.moveTaskToMatrix(task, entry.matrixId);
        break;
      case 'delete':
        actions.requestDeleteTask(task);
        break;
      case 'edit':
        setEditingTaskId(task.id);
        break;
      case 'notes':
        setExpandedNotes((current) => toggled(current, task.id));
        break;
      case 'schedule':
        openDialog({ type: 'schedule', task });
        break;
      case 'tagsPriority':
        openDialog({ type: 'tagsPriority', task });
        break;
      case 'openFile':
        openTaskInEditor(store.root, task).then(
          (done) => done || replaceErrors(t('menu.openFileUnavailable')),
          (error: unknown) => replaceErrors(errorText(error, String(error))),
        );
        break;
      case 'reveal':
        revealTaskFile(store.root, task).then(
          (done) => done || replaceErrors(t('menu.showInFolderUnavailable')),
          (error: unknown) => replaceErrors(errorText(error, String(error))),
        );
        break;
      default:
        void entry;
    }
  };

  const theme = resolveTheme(appSettings.theme, prefersDark);
  const shellStyle = {
    '--matrix-opacity': appSettings.matrixOpacity,
    '--text-scale': textScale(appSettings.textSize),
  } as CSSProperties;

  return (
    <main className="desktop-shell" data-theme={theme} style={shellStyle}>
      <section className="app-frame">
        <TitleBar onOpenSettings={() => openDialog({ type: 'settings' })} onError={replaceErrors} />
        <ViewBar
          selector={
            <MatrixSelector
              profiles={profiles}
              activeId={activeMatrix}
              onSelect={actions.selectMatrix}
              onAdd={() => openDialog({ type: 'addMatrix' })}
            />
          }
          tabs={<ViewTabs view={view} onChange={setView} />}
          search={
            <ViewSearch
              query={searchQuery}
              onQueryChange={setSearchQuery}
              counts={counts}
              inputRef={searchRef}
            />
          }
          history={
            <HistoryActions
              canUndo={history.canUndo}
              canRedo={history.canRedo}
              onUndo={() => void actions.undo()}
              onRedo={() => void actions.redo()}
            />
          }
        />
        <LiveAnnouncer message={message} />
        <section className="workspace">
          <section className="matrix-pane">
            <ErrorBand
              errors={store.errors}
              onReviewConflicts={store.root ? () => queueDialog({ type: 'conflicts' }) : undefined}
              onChooseFolderAgain={(path) => void session.openVaultFolder({ chooseFrom: path })}
            />
            {weekReview.shown ? (
              <WeekReviewCard stats={weekReview.stats} onDismiss={weekReview.dismissWeekReview} />
            ) : null}
          </section>
        </section>
      </section>
      {reminders.reminderToast ? (
        <ReminderToastNotice
          toast={reminders.reminderToast}
          onOpen={actions.openReminderTask}
          onSnooze={reminders.snoozeReminderToast}
          onDismiss={reminders.dismissReminderToast}
        />
      ) : completionToast ? (
        <CompletionToast nextDue={completionToast.nextDue} />
      ) : null}
      {contextMenu ? (
        <TaskContextMenu
          menu={contextMenu}
          profiles={profiles}
          onAction={onMenuAction}
          onClose={() => setContextMenu(null)}
        />
      ) : null}
      <DialogHost dialog={dialog} renderers={renderers} onClose={closeDialog} />
    </main>
  );
}

function toggled(set: ReadonlySet<string>, id: string): ReadonlySet<string> {
  const next = new Set(set);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}
