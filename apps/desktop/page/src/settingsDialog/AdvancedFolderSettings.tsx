import { useTranslator } from '../texts/useTranslator';
import { SettingsBlock } from './SettingsBlock';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { SettingsRow } from '../dialogs/SettingsRow';

type AdvancedFolderSettingsProps = Pick<
  SettingsDialogProps,
  | 'folder'
  | 'defaultFolderPath'
  | 'recentFolderPaths'
  | 'onUseDefaultFolder'
  | 'onUseRecentFolder'
  | 'onRereadFolder'
  | 'onShowTrashFolder'
>;

// The closed "Advanced" disclosure of the task folder tab.
export function AdvancedFolderSettings({
  folder,
  defaultFolderPath,
  recentFolderPaths,
  onUseDefaultFolder,
  onUseRecentFolder,
  onRereadFolder,
  onShowTrashFolder,
}: AdvancedFolderSettingsProps) {
  const { t } = useTranslator();
  const defaultPath = defaultFolderPath.trim();
  return (
    <details className="settings-group settings-disclosure">
      <summary>
        <h3>{t('settings.advanced')}</h3>
      </summary>
      <div className="settings-card">
        {defaultPath ? (
          <SettingsRow
            label={t('settings.defaultFolderLabel')}
            description={defaultPath}
            control={
              <button type="button" onClick={onUseDefaultFolder}>
                {t('settings.useDefaultFolder')}
              </button>
            }
          />
        ) : null}
        {recentFolderPaths.length > 0 ? (
          <SettingsBlock className="settings-recent-vaults">
            <h4>{t('settings.recentFolders')}</h4>
            <ul aria-label={t('settings.recentFolders')}>
              {recentFolderPaths.map((path) => (
                <li key={path}>
                  <button
                    type="button"
                    aria-label={t('settings.useRecentFolder', { path })}
                    onClick={() => onUseRecentFolder(path)}
                  >
                    {path}
                  </button>
                </li>
              ))}
            </ul>
          </SettingsBlock>
        ) : null}
        <SettingsBlock>
          <button type="button" disabled={!folder && !defaultPath} onClick={onRereadFolder}>
            {t('settings.reread')}
          </button>
          <button type="button" disabled={folder?.kind !== 'desktop'} onClick={onShowTrashFolder}>
            {t('settings.openTrashFolder')}
          </button>
        </SettingsBlock>
      </div>
    </details>
  );
}
