import { isMacPlatform } from '../bridge/platform';
import { useTranslator } from '../texts/useTranslator';
import { backupDateLabel } from './backupDateLabel';
import { SettingsBlock } from './SettingsBlock';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { SettingsGroup } from '../dialogs/SettingsGroup';
import { SettingsRow } from '../dialogs/SettingsRow';
import { SettingsToggleRow } from './SettingsToggleRow';
import { AdvancedFolderSettings } from './AdvancedFolderSettings';

type FolderTabProps = Pick<
  SettingsDialogProps,
  | 'folder'
  | 'folderDescription'
  | 'settings'
  | 'onSettingsChange'
  | 'storageStatus'
  | 'defaultFolderPath'
  | 'recentFolderPaths'
  | 'autoBackup'
  | 'onChooseFolder'
  | 'onUseDefaultFolder'
  | 'onUseRecentFolder'
  | 'onRereadFolder'
  | 'onShowFolder'
  | 'onShowTrashFolder'
  | 'onOpenTrash'
  | 'onOpenConflicts'
  | 'onBackupNow'
  | 'onShowBackups'
  | 'onExport'
>;

export function FolderTab(props: FolderTabProps) {
  const { t, locale } = useTranslator();
  const { folder, settings, onSettingsChange, autoBackup } = props;
  const desktop = folder?.kind === 'desktop';
  const autoBackupOn = settings.autoBackup !== false;

  let backupNote = t('settings.autoBackupHint');
  let backupTone = '';
  if (autoBackupOn && desktop) {
    if (autoBackup.problem) {
      backupNote = autoBackup.problem;
      backupTone = 'warning';
    } else if (autoBackup.latest) {
      backupNote = t('settings.lastAutoBackup', {
        date: backupDateLabel(autoBackup.latest, locale),
      });
    } else {
      backupNote = t('settings.noAutoBackup');
    }
  }

  return (
    <>
      <SettingsGroup title={t('settings.folderLocation')}>
        <SettingsRow
          label={folder ? t('settings.savedIn') : t('settings.noFolder')}
          description={
            folder ? (folder.kind === 'desktop' ? folder.path : props.folderDescription) : undefined
          }
          control={
            <>
              <button type="button" disabled={!desktop} onClick={props.onShowFolder}>
                {isMacPlatform() ? t('settings.showInFinder') : t('settings.showInExplorer')}
              </button>
              {folder ? (
                <button type="button" onClick={props.onChooseFolder}>
                  {t('settings.changeFolder')}
                </button>
              ) : (
                <button type="button" className="primary-button" onClick={props.onChooseFolder}>
                  {t('settings.chooseFolder')}
                </button>
              )}
            </>
          }
        />
        {props.storageStatus ? (
          <SettingsBlock>
            <p className="settings-note" role="status" aria-live="polite">
              {props.storageStatus}
            </p>
          </SettingsBlock>
        ) : null}
      </SettingsGroup>

      <SettingsGroup title={t('settings.backups')}>
        <SettingsToggleRow
          label={t('settings.autoBackup')}
          description={backupNote}
          tone={backupTone}
          checked={autoBackupOn}
          onChange={(checked) => onSettingsChange({ autoBackup: checked })}
        />
        <SettingsBlock className="settings-block-actions">
          <button type="button" disabled={!desktop} onClick={props.onBackupNow}>
            {t('settings.backUpFolder')}
          </button>
          {desktop ? (
            <button type="button" onClick={props.onShowBackups}>
              {t('settings.openBackups')}
            </button>
          ) : null}
        </SettingsBlock>
      </SettingsGroup>

      <SettingsGroup title={t('settings.tasksHeading')}>
        <SettingsToggleRow
          label={t('settings.confirmDelete')}
          checked={settings.confirmBeforeDelete}
          onChange={(checked) => onSettingsChange({ confirmBeforeDelete: checked })}
        />
        <SettingsRow
          label={t('settings.exportAll')}
          control={
            <>
              <button
                type="button"
                aria-label={t('settings.exportCsv')}
                onClick={() => props.onExport('csv')}
              >
                {t('settings.exportCsvShort')}
              </button>
              <button
                type="button"
                aria-label={t('settings.exportJson')}
                onClick={() => props.onExport('json')}
              >
                {t('settings.exportJsonShort')}
              </button>
            </>
          }
        />
        <SettingsRow
          label={t('settings.trash')}
          description={t('settings.trashHint')}
          control={
            <button
              type="button"
              aria-label={t('settings.openTrash')}
              disabled={!folder}
              onClick={props.onOpenTrash}
            >
              {t('common.open')}
            </button>
          }
        />
        <SettingsRow
          label={t('settings.conflicts')}
          description={t('settings.conflictsHint')}
          control={
            <button
              type="button"
              aria-label={t('settings.openConflicts')}
              disabled={!folder}
              onClick={props.onOpenConflicts}
            >
              {t('common.open')}
            </button>
          }
        />
      </SettingsGroup>

      <AdvancedFolderSettings
        folder={folder}
        defaultFolderPath={props.defaultFolderPath}
        recentFolderPaths={props.recentFolderPaths}
        onUseDefaultFolder={props.onUseDefaultFolder}
        onUseRecentFolder={props.onUseRecentFolder}
        onRereadFolder={props.onRereadFolder}
        onShowTrashFolder={props.onShowTrashFolder}
      />
    </>
  );
}
