import { hasTaskInMatrix, mergeMatrixProfiles, type MatrixProfile } from '@quillmark/core';
import { useCallback, useEffect, useMemo, useRef, type CSSProperties } from 'react';
import { accountDialogs } from '../account/accountDialogs';
import { useAccountArea } from '../account/useAccountArea';
import { useFrameActions, type FrameActionContext } from '../actions';
import { aiDialogs } from '../ai/aiDialogs';
import { DialogErrorsContext, useDialogErrors } from '../dialogs/dialogErrors';
import { AiSidebar } from '../ai/sidebar/AiSidebar';
import { useAiArea } from '../ai/useAiArea';
import { useProviderKeys } from '../ai/useProviderKeys';
import { isDesktopApp } from '../bridge/bridge';
import { ErrorBand } from '../errors/ErrorBand';
import { exportTasks } from '../export/exportTasks';
import { ReminderToastNotice } from '../reminders/ReminderToastNotice';
import { useReminders } from '../reminders/useReminders';
import { useWeekReview } from '../reminders/useWeekReview';
import { WeekReviewCard } from '../reminders/WeekReviewCard';
import { isOnboardingDone } from '../settings/appSettings';
import { textScale } from '../settings/textSizes';
import { resolveTheme } from '../settings/themes';
import type { AppSettingsState } from '../settings/useAppSettings';
import { useOpenAtLogin } from '../settings/useOpenAtLogin';
import { useSystemDarkScheme } from '../settings/useSystemDarkScheme';
import { recentPathsForDisplay } from '../store/folderMemory';
import { NoFolderNotice } from '../store/NoFolderNotice';
import { storeAvailable } from '../store/storeClient';
import type { SessionMatrices, StoreSession } from '../store/storeSession';
import { useStoreSession } from '../store/useStoreSession';
import type { Translator } from '../texts/translator';
import { useFirstRunTour } from '../tour/useFirstRunTour';
import { EmptyMatrixGuide } from '../views/EmptyMatrixGuide';
import { QuadrantGlyph } from '../views/QuadrantGlyph';
import { CompletionToast } from './CompletionToast';
import { DialogHost } from '../dialogs/DialogHost';
import { frameDialogs } from './frameDialogs';
import { settingsDialogs } from './settingsDialogs';
import { FrameViewSwitch } from './FrameViewSwitch';
import { HistoryActions } from './HistoryActions';
import { LiveAnnouncer } from './LiveAnnouncer';
import { runMenuAction } from './menuActions';
import { MatrixSelector } from './MatrixSelector';
import { normalizeSearchQuery } from './search';
import { TaskContextMenu } from './TaskContextMenu';
import { TitleBar } from './TitleBar';
import { useAnnouncer } from './useAnnouncer';
import { settleBeforeInstall, useAppUpdate } from './useAppUpdate';
import { useAutoBackup } from './useAutoBackup';
import { useCompletionToast } from './useCompletionToast';
import { useDialogQueue } from './useDialogQueue';
import { useFocusFollow } from './useFocusFollow';
import { useFrameHistory } from './useFrameHistory';
import { useFrameState } from './useFrameState';
import { useQuickAddRequests } from './useQuickAddRequests';
import { useQuickAddShortcut } from './useQuickAddShortcut';
import { useQuitHandler } from './useQuitHandler';
import { useStableCallback } from '../shared/useStableCallback';
import { useStartUp } from './useStartUp';
import { useSuppressedContextMenu } from './useSuppressedContextMenu';
import { useToday } from './useToday';
import { useTrayLabels } from './useTrayLabels';
import { UpdateStartNotice } from './UpdateStartNotice';
import { useUpdateStart } from './useUpdateStart';
import { useWindowClick } from './useWindowClick';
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

  const { message, announce } = useAnnouncer();
  const followFocus = useFocusFollow();
  const sessionRef = useRef<StoreSession | null>(null);
  const history = useFrameHistory(() => sessionRef.current, announce, t, followFocus);
  const matrices = useMemo<SessionMatrices>(
    () => ({
      profiles: () => settingsRef.current.matrixProfiles,
      setProfiles: (profiles) => updateAppSettings({ matrixProfiles: profiles }),
      merge: (profiles) => mergeMatrixProfiles(profiles),
    }),
    [updateAppSettings],
  );
  const { session, state: store } = useStoreSession({ history, matrices });
  sessionRef.current = session;

  const frame = useFrameState();
  const { view, setView, contextMenu, setContextMenu, searchQuery, closeTransient } = frame;
  const { dialog, currentDialog, openDialog, queueDialog, closeDialog, closeDialogOf } =
    useDialogQueue();
  // Failures of actions taken in a dialog show in that dialog too, not only behind it.
  const dialogErrors = useDialogErrors(dialog);
  const today = useToday();
  const searchRef = useRef<HTMLInputElement | null>(null);
  const { completionToast, showCompletionToast } = useCompletionToast();
  const prefersDark = useSystemDarkScheme();

  useStartUp(session, () => frame.setLoaded(true), !isOnboardingDone(appSettings));
  useTrayLabels(translator);
  useSuppressedContextMenu();
  useWindowClick(frame.closeContextMenu);

  const profiles: MatrixProfile[] = useMemo(
    () => mergeMatrixProfiles(appSettings.matrixProfiles, store.tasks),
    [appSettings.matrixProfiles, store.tasks],
  );
  const activeMatrix = activeMatrixOf(appSettings.activeMatrixId, profiles);
  const activeProfile = profiles.find((profile) => profile.id === activeMatrix) ?? null;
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

  const replaceErrors = useCallback((text: string) => session.setErrors([text]), [session]);

  const quit = useQuitHandler((limitMs) => session.settle(limitMs));
  const appUpdate = useAppUpdate({
    prepareToInstall: settleBeforeInstall(() => session.settled()),
  });
  const updateStart = useUpdateStart();
  const quickAddShortcut = useQuickAddShortcut(appSettings.quickAddShortcut);
  const autoBackup = useAutoBackup(
    store.root,
    appSettings.autoBackup,
    (step) => session.queueStoreChange(step),
    session.addError,
  );

  const weekReview = useWeekReview(store.tasks, today, frame.loaded);
  const actionContext: FrameActionContext = {
    session,
    settings: appSettings,
    updateSettings: updateAppSettings,
    activeMatrixId: activeMatrix,
    shownProfiles: profiles,
    t,
    announce,
    setErrors: (errors) => {
      session.setErrors(errors);
      errors.forEach(dialogErrors.note);
    },
    addError: (error) => {
      session.addError(error);
      dialogErrors.note(error);
    },
    openDialog,
    closeDialog,
    closeDialogOf,
    setStorageStatus: frame.setStorageStatus,
    setView,
    setInlineAddQuadrant: frame.setInlineAddQuadrant,
    setEditingTaskId: frame.setEditingTaskId,
    toggleNotes: frame.toggleNotes,
    followFocus,
    setSearchQuery: frame.setSearchQuery,
    openContextMenu: (menu) =>
      setContextMenu({ ...menu, anchor: menu.anchor instanceof HTMLElement ? menu.anchor : null }),
    closeContextMenu: frame.closeContextMenu,
    showWeekReview: weekReview.openWeekReview,
    showCompletionToast,
    dismissReminderToast: () => reminders.dismissReminderToast(),
    exportTasks,
    history,
  };
  const actions = useFrameActions(actionContext);
  const reminders = useReminders(store.tasks, actions.updateTaskQuietly);
  const account = useAccountArea(openDialog);
  const ai = useAiArea({
    appSettings,
    updateAppSettings,
    providerKeys: useProviderKeys(),
    proSummary: account.proSummary,
    addSortedTasks: actions.addSortedTasks,
    openDialog,
    queueDialog,
  });
  const openAtLogin = useOpenAtLogin({
    onStateChange: actions.syncOpenAtLogin,
    onError: actions.openAtLoginFailed,
  });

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
        frame.setEditingTaskId(null);
        frame.setInlineAddQuadrant(1);
      },
      focusSearch: () => {
        searchRef.current?.focus();
        searchRef.current?.select();
      },
      undo: () => void history.undo(),
      redo: () => void history.redo(),
      escape: closeTransient,
    },
    () => currentDialog() !== null,
  );

  useFirstRunTour({
    folderTried: frame.loaded,
    tourDone: isOnboardingDone(appSettings),
    taskCount: store.tasks.length,
    dialog,
    currentDialog,
    openDialog,
  });

  const renderers = {
    ...frameDialogs({
      root: store.root,
      tasks: store.tasks,
      defaultPath: store.defaultPath,
      recentPaths: recentPathsForDisplay(
        store.recentPaths,
        store.root?.kind === 'desktop' ? store.root.path : '',
      ),
      profiles,
      settings: appSettings,
      updateSettings: updateAppSettings,
      showEmptyGuide: settings.showEmptyGuide,
      updateShowEmptyGuide: settings.updateShowEmptyGuide,
      openAtLogin,
      quickAddShortcut,
      autoBackup,
      storageStatus: frame.storageStatus,
      actions,
      quit: () => void quit(),
      open: openDialog,
      close: closeDialog,
    }),
    ...settingsDialogs({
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
      storageStatus: frame.storageStatus,
      settings,
      startup: openAtLogin,
      quickAddShortcut,
      autoBackup,
      actions,
      aiTab: ai.aiTab,
      accountTab: account.accountTab,
      quit: () => void quit(),
      openDialog,
      close: closeDialog,
    }),
    ...aiDialogs({ capture: ai.capture, close: closeDialog, closeDialogOf }),
    ...accountDialogs({ ...account, openDialog, close: closeDialog }),
  };

  // A request whose dialog is not part of this build closes at once, so it never blocks keys.
  useEffect(() => {
    if (dialog !== null && renderers[dialog.type] === undefined) closeDialog();
  });

  const menuHandlers = {
    reopen: actions.reopenTask,
    edit: actions.onRequestEdit,
    toggleNotes: frame.toggleNotes,
    schedule: actions.onDate,
    tagsPriority: (task: Parameters<typeof actions.onDate>[0]) =>
      openDialog({ type: 'tagsPriority', task }),
    moveQuadrant: actions.moveTaskToQuadrant,
    moveMatrix: actions.moveTaskToMatrix,
    delete: actions.requestDeleteTask,
    showError: replaceErrors,
  };

  const guideShown =
    view === 'matrix' &&
    frame.loaded &&
    settings.showEmptyGuide &&
    frame.inlineAddQuadrant === null &&
    !hasTaskInMatrix(store.tasks, activeMatrix);

  const theme = resolveTheme(appSettings.theme, prefersDark);
  const shellStyle = {
    '--matrix-opacity': appSettings.matrixOpacity,
    '--text-scale': textScale(appSettings.textSize),
  } as CSSProperties;

  return (
    <main className="desktop-shell" data-theme={theme} style={shellStyle}>
      <section className={ai.capture.aiOpen ? 'app-frame sidebar-open' : 'app-frame'}>
        <TitleBar
          glyph={<QuadrantGlyph />}
          onOpenSettings={() => openDialog({ type: 'settings' })}
          update={appUpdate}
          aiToggle={{ open: ai.capture.aiOpen, onToggle: ai.toggleSidebar }}
          onError={replaceErrors}
        />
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
              onQueryChange={frame.setSearchQuery}
              counts={counts}
              inputRef={searchRef}
            />
          }
          history={
            <HistoryActions
              canUndo={history.canUndo}
              canRedo={history.canRedo}
              onUndo={() => void history.undo()}
              onRedo={() => void history.redo()}
            />
          }
        />
        <LiveAnnouncer message={message} />
        <section className="workspace">
          <section className="matrix-pane">
            <UpdateStartNotice {...updateStart} />
            {frame.loaded && store.root === null ? (
              <NoFolderNotice
                inBrowser={!isDesktopApp()}
                onChooseFolder={storeAvailable() ? () => void actions.connectFolder() : undefined}
                onUseDefault={
                  store.defaultPath ? () => void actions.openDefaultFolder() : undefined
                }
              />
            ) : null}
            <ErrorBand
              errors={store.errors}
              onReviewConflicts={store.root ? () => queueDialog({ type: 'conflicts' }) : undefined}
              onChooseFolderAgain={(path) => void actions.chooseFolderAgain(path)}
            />
            {weekReview.shown ? (
              <WeekReviewCard stats={weekReview.stats} onDismiss={weekReview.dismissWeekReview} />
            ) : null}
            <FrameViewSwitch
              view={view}
              matrix={activeProfile}
              contents={shownContents}
              searching={normalizeSearchQuery(searchQuery) !== ''}
              today={today}
              inlineAddQuadrant={frame.inlineAddQuadrant}
              expandedNotes={frame.expandedNotes}
              editingTaskId={frame.editingTaskId}
              actions={actions}
            />
            {guideShown ? (
              <EmptyMatrixGuide
                matrix={activeProfile}
                onAddTask={() => openDialog({ type: 'addTask', quadrant: 1 })}
                onOpenAi={ai.openSidebar}
                onHide={() => settings.updateShowEmptyGuide(false)}
              />
            ) : null}
          </section>
          <AiSidebar {...ai.sidebar} />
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
          fileActions={store.root?.kind === 'desktop'}
          renderGlyph={(quadrant) => <QuadrantGlyph lit={quadrant as 1 | 2 | 3 | 4} />}
          onAction={(action, entry) => {
            setContextMenu(null);
            runMenuAction(action, entry, contextMenu.task, store.root, menuHandlers, t);
          }}
          onClose={frame.closeContextMenu}
        />
      ) : null}
      <DialogErrorsContext.Provider value={dialogErrors.messages}>
        <DialogHost dialog={dialog} renderers={renderers} onClose={closeDialog} />
      </DialogErrorsContext.Provider>
    </main>
  );
}
