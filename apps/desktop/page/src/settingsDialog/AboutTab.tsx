import { appVersion } from '../bridge/appVersion';
import type { CrashRecord } from '../errors/crashRecord';
import { useTranslator } from '../texts/useTranslator';
import { LastErrorGroup } from './LastErrorGroup';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { SettingsGroup } from '../dialogs/SettingsGroup';
import { SettingsRow } from '../dialogs/SettingsRow';
import { SettingsToggleRow } from './SettingsToggleRow';
import { ShortcutsDisclosure } from './ShortcutsDisclosure';

type AboutTabProps = Pick<
  SettingsDialogProps,
  | 'folder'
  | 'showEmptyGuide'
  | 'onShowEmptyGuideChange'
  | 'onShowWelcomeTour'
  | 'onOpenNotices'
  | 'onOpenLogFolder'
  | 'onOpenPrivacyPolicy'
  | 'onQuit'
> & {
  lastCrash: CrashRecord | null;
  onClearLastCrash: () => void;
};

export function AboutTab(props: AboutTabProps) {
  const { t } = useTranslator();
  const desktop = props.folder?.kind === 'desktop';
  return (
    <>
      <header className="settings-about-header">
        <h3>{t('about.versionLine', { version: appVersion })}</h3>
      </header>
      {props.lastCrash ? (
        <LastErrorGroup record={props.lastCrash} onClear={props.onClearLastCrash} />
      ) : null}
      <SettingsGroup title={t('about.help')}>
        <SettingsRow
          label={t('about.welcomeTour')}
          control={
            <button
              type="button"
              aria-label={t('settings.showWelcome')}
              onClick={props.onShowWelcomeTour}
            >
              {t('about.show')}
            </button>
          }
        />
        <SettingsToggleRow
          label={t('settings.showEmptyGuide')}
          checked={props.showEmptyGuide}
          onChange={props.onShowEmptyGuideChange}
        />
        <SettingsRow
          label={t('notices.title')}
          control={
            <button type="button" aria-label={t('about.viewNotices')} onClick={props.onOpenNotices}>
              {t('about.view')}
            </button>
          }
        />
        {desktop ? (
          <>
            <SettingsRow
              label={t('about.logFolder')}
              control={
                <button
                  type="button"
                  aria-label={t('about.openLogs')}
                  onClick={props.onOpenLogFolder}
                >
                  {t('common.open')}
                </button>
              }
            />
            <SettingsRow
              label={t('about.privacyPolicy')}
              control={
                <button
                  type="button"
                  aria-label={t('about.openPrivacyPolicy')}
                  onClick={props.onOpenPrivacyPolicy}
                >
                  {t('common.open')}
                </button>
              }
            />
          </>
        ) : null}
      </SettingsGroup>
      <ShortcutsDisclosure />
      <div className="settings-about-quit">
        <button type="button" onClick={props.onQuit}>
          {t('about.quit')}
        </button>
      </div>
    </>
  );
}
