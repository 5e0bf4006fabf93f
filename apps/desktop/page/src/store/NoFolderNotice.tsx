import { useTranslator } from '../texts/useTranslator';

export interface NoFolderNoticeProps {
  // A browser keeps a picked folder only for the page's lifetime: it says so.
  inBrowser: boolean;
  // Absent where no folder can be chosen (the error band says why).
  onChooseFolder?: () => void;
  // The desktop app's default folder, when one is known.
  onUseDefault?: () => void;
}

// Shown above the board while no task folder is open: tasks changed now live only in memory.
export function NoFolderNotice({ inBrowser, onChooseFolder, onUseDefault }: NoFolderNoticeProps) {
  const { t } = useTranslator();
  return (
    <section className="no-folder-notice" role="status" aria-live="polite">
      <p>
        <strong>{t('vault.notSaving')}</strong>
        {inBrowser ? ` ${t('vault.notSavingBrowser')}` : null}
      </p>
      {onUseDefault ? (
        <button type="button" className="no-folder-action" onClick={onUseDefault}>
          {t('settings.useDefaultFolder')}
        </button>
      ) : null}
      {onChooseFolder ? (
        <button type="button" className="no-folder-action" onClick={onChooseFolder}>
          {t('settings.chooseFolder')}
        </button>
      ) : null}
    </section>
  );
}
