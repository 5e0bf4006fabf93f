import type { VaultRoot } from '../store/storeTypes';
import { useTranslator } from '../texts/useTranslator';

export interface WelcomeFolderBlockProps {
  folder: VaultRoot | null;
  folderDescription: string;
  defaultFolderPath: string;
  busy: boolean;
  problem: string;
  onUseDefaultFolder: () => void;
  onChooseFolder: () => void;
}

// Where the tasks are kept, or the choice of a folder when none is open.
export function WelcomeFolderBlock({
  folder,
  folderDescription,
  defaultFolderPath,
  busy,
  problem,
  onUseDefaultFolder,
  onChooseFolder,
}: WelcomeFolderBlockProps) {
  const { t } = useTranslator();
  if (folder) {
    return (
      <div className="welcome-storage">
        <h4>{t('welcome.localTitle')}</h4>
        <p className="welcome-storage-path">
          {folder.kind === 'desktop' ? folder.path : folderDescription}
        </p>
        <button
          type="button"
          className="onboarding-action-button onboarding-action-secondary"
          disabled={busy}
          onClick={onChooseFolder}
        >
          {t('settings.changeFolder')}
        </button>
      </div>
    );
  }
  return (
    <div className="welcome-storage is-needed">
      <h4>{t('welcome.folderNeeded')}</h4>
      {problem ? (
        <p className="welcome-status is-warning" role="alert">
          {problem}
        </p>
      ) : null}
      <button
        type="button"
        className="onboarding-action-button onboarding-action-primary"
        disabled={busy || defaultFolderPath.trim() === ''}
        onClick={onUseDefaultFolder}
      >
        {busy ? t('welcome.settingUp') : t('settings.useDefaultFolder')}
      </button>
      <button
        type="button"
        className="onboarding-action-button onboarding-action-secondary"
        disabled={busy}
        onClick={onChooseFolder}
      >
        {t('settings.chooseFolder')}
      </button>
    </div>
  );
}
