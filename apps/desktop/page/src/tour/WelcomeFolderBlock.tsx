import { useRef } from 'react';
import type { VaultRoot } from '../store/storeTypes';
import { useTranslator } from '../texts/useTranslator';
import { useFolderActionFocus, type FolderButton } from './useFolderActionFocus';

export interface WelcomeFolderBlockProps {
  folder: VaultRoot | null;
  folderDescription: string;
  defaultFolderPath: string;
  busy: boolean;
  problem: string;
  onUseDefaultFolder: () => void;
  onChooseFolder: () => void;
}

// Where the tasks are kept, or the choice of a folder when none is open. The block holds the
// focus while a folder action runs.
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
  const block = useRef<HTMLDivElement>(null);
  const buttons = {
    useDefault: useRef<HTMLButtonElement>(null),
    choose: useRef<HTMLButtonElement>(null),
    change: useRef<HTMLButtonElement>(null),
  };
  const press = useFolderActionFocus(block, buttons, {
    busy,
    folderShown: folder !== null,
    problem,
  });
  const run = (button: FolderButton, action: () => void) => () => {
    press(button);
    action();
  };

  if (folder) {
    return (
      <div ref={block} className="welcome-storage" tabIndex={-1}>
        <h4>{t('welcome.localTitle')}</h4>
        <p className="welcome-storage-path">
          {folder.kind === 'desktop' ? folder.path : folderDescription}
        </p>
        <button
          ref={buttons.change}
          type="button"
          className="onboarding-action-button onboarding-action-secondary"
          disabled={busy}
          onClick={run('change', onChooseFolder)}
        >
          {t('settings.changeFolder')}
        </button>
      </div>
    );
  }
  return (
    <div ref={block} className="welcome-storage is-needed" tabIndex={-1}>
      <h4>{t('welcome.folderNeeded')}</h4>
      {problem ? (
        <p className="welcome-status is-warning" role="alert">
          {problem}
        </p>
      ) : null}
      <button
        ref={buttons.useDefault}
        type="button"
        className="onboarding-action-button onboarding-action-primary"
        disabled={busy || defaultFolderPath.trim() === ''}
        onClick={run('useDefault', onUseDefaultFolder)}
      >
        {busy ? t('welcome.settingUp') : t('settings.useDefaultFolder')}
      </button>
      <button
        ref={buttons.choose}
        type="button"
        className="onboarding-action-button onboarding-action-secondary"
        disabled={busy}
        onClick={run('choose', onChooseFolder)}
      >
        {t('settings.chooseFolder')}
      </button>
    </div>
  );
}
