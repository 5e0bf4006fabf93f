import { isMacPlatform } from '../bridge/platform';
import { Dropdown } from '../dialogs/Dropdown';
import { quickAddChoices } from '../settings/quickAddChoices';
import { useTranslator } from '../texts/useTranslator';
import { quickAddDescription } from './quickAddDescription';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { SettingsGroup } from '../dialogs/SettingsGroup';
import { SettingsRow } from '../dialogs/SettingsRow';
import { SettingsToggleRow } from './SettingsToggleRow';

type GeneralTabProps = Pick<
  SettingsDialogProps,
  | 'settings'
  | 'onSettingsChange'
  | 'startupState'
  | 'startupBusy'
  | 'onStartupChange'
  | 'quickAddShortcut'
>;

export function GeneralTab({
  settings,
  onSettingsChange,
  startupState,
  startupBusy,
  onStartupChange,
  quickAddShortcut,
}: GeneralTabProps) {
  const { t } = useTranslator();
  const isMac = isMacPlatform();
  const quickAddNote = quickAddDescription(quickAddShortcut, isMac, t);
  return (
    <>
      <SettingsGroup>
        <SettingsToggleRow
          label={t('settings.launchOnLogin')}
          description={startupBusy ? t('settings.updatingLaunch') : startupState.message}
          checked={startupState.enabled}
          disabled={!startupState.supported || startupBusy}
          onChange={onStartupChange}
        />
      </SettingsGroup>
      {quickAddShortcut.supported ? (
        <SettingsGroup title={t('quickAdd.title')}>
          <SettingsRow
            label={t('settings.quickAddShortcut')}
            description={quickAddNote.text}
            tone={quickAddNote.tone}
            control={
              <Dropdown
                ariaLabel={t('settings.quickAddShortcut')}
                value={settings.quickAddShortcut}
                options={quickAddChoices(isMac, t)}
                onChange={(choice) => onSettingsChange({ quickAddShortcut: choice })}
              />
            }
          />
        </SettingsGroup>
      ) : null}
    </>
  );
}
