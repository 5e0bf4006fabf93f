import { Dropdown } from '../dialogs/Dropdown';
import type { AppSettings } from '../settings/appSettings';
import { textSizes } from '../settings/textSizes';
import type { ThemeSetting } from '../settings/themes';
import { useTranslator } from '../texts/useTranslator';
import {
  maxOpacityPercent,
  minOpacityPercent,
  opacityFromPercent,
  opacityPercent,
} from './opacityPercent';
import { OpacityStepIcon } from './OpacityStepIcon';
import type { SettingsDialogProps } from './settingsDialogTypes';
import { SettingsGroup } from '../dialogs/SettingsGroup';
import { SettingsRow } from '../dialogs/SettingsRow';

const themeChoices: readonly { id: ThemeSetting; labelKey: string }[] = [
  { id: 'system', labelKey: 'settings.themeSystem' },
  { id: 'light', labelKey: 'settings.themeLight' },
  { id: 'dark', labelKey: 'settings.themeDark' },
  { id: 'high_contrast', labelKey: 'settings.themeHighContrast' },
];

type AppearanceTabProps = Pick<SettingsDialogProps, 'settings' | 'onSettingsChange'>;

export function AppearanceTab({ settings, onSettingsChange }: AppearanceTabProps) {
  const { t } = useTranslator();
  const percent = opacityPercent(settings.matrixOpacity);
  const storePercent = (value: number) =>
    onSettingsChange({ matrixOpacity: opacityFromPercent(value) });
  return (
    <>
      <SettingsGroup>
        <SettingsRow
          label={t('settings.theme')}
          control={
            <Dropdown
              ariaLabel={t('settings.theme')}
              value={settings.theme}
              options={themeChoices.map((theme) => ({ value: theme.id, label: t(theme.labelKey) }))}
              onChange={(theme) => onSettingsChange({ theme: theme as ThemeSetting })}
            />
          }
        />
      </SettingsGroup>
      <SettingsGroup>
        <SettingsRow
          label={t('settings.textSize')}
          control={
            <Dropdown
              ariaLabel={t('settings.textSize')}
              value={settings.textSize}
              options={textSizes.map((size) => ({ value: size.id, label: t(size.labelKey) }))}
              onChange={(size) => onSettingsChange({ textSize: size as AppSettings['textSize'] })}
            />
          }
        />
        <SettingsRow
          label={t('settings.opacity')}
          control={
            <div className="settings-range-row">
              <button
                type="button"
                aria-label={t('settings.opacityDecrease')}
                disabled={percent <= minOpacityPercent}
                onClick={() => storePercent(percent - 1)}
              >
                <OpacityStepIcon kind="minus" />
              </button>
              <input
                type="range"
                aria-label={t('settings.opacity')}
                min={minOpacityPercent}
                max={maxOpacityPercent}
                step={1}
                value={percent}
                onChange={(event) => storePercent(Number(event.currentTarget.value))}
              />
              <output>{t('settings.opacityValue', { percent })}</output>
              <button
                type="button"
                aria-label={t('settings.opacityIncrease')}
                disabled={percent >= maxOpacityPercent}
                onClick={() => storePercent(percent + 1)}
              >
                <OpacityStepIcon kind="plus" />
              </button>
            </div>
          }
        />
      </SettingsGroup>
    </>
  );
}
