import { localModelSizeNote, smallerLocalModel } from '../../ai/localSetup';
import { appSettingsDefaults, type AppSettings } from '../../settings/appSettings';
import { useTranslator } from '../../texts';
import { SettingsRow } from '../../dialogs/SettingsRow';
import { SettingsToggleRow } from '../SettingsToggleRow';

export interface LocalAiFieldsProps {
  settings: AppSettings;
  onSettingsChange: (patch: Partial<AppSettings>) => void;
}

const suggestions = [
  [appSettingsDefaults.localModel, 'aiSettings.modelHintLarge'],
  [smallerLocalModel, 'aiSettings.modelHintSmall'],
] as const;

// The Local AI model, server address and runtime switch, stored at every edit.
export function LocalAiFields({ settings, onSettingsChange }: LocalAiFieldsProps) {
  const { t } = useTranslator();
  return (
    <>
      <SettingsRow
        label={t('aiSettings.localModel')}
        control={
          <div className="ai-model-field">
            <input
              type="text"
              spellCheck={false}
              aria-label={t('aiSettings.localModel')}
              placeholder={appSettingsDefaults.localModel}
              value={settings.localModel}
              onChange={(event) => onSettingsChange({ localModel: event.target.value })}
            />
            <div className="ai-model-suggestions">
              {suggestions.map(([model, hintKey]) => (
                <button
                  key={model}
                  type="button"
                  aria-pressed={settings.localModel.trim() === model}
                  onClick={() => onSettingsChange({ localModel: model })}
                >
                  <code>{model}</code>
                  <span>{t(hintKey)}</span>
                </button>
              ))}
            </div>
          </div>
        }
      />
      <SettingsRow
        label={t('aiSettings.lmStudioUrl')}
        control={
          <input
            type="url"
            spellCheck={false}
            aria-label={t('aiSettings.lmStudioUrl')}
            placeholder="http://localhost:1234/v1"
            value={settings.localBaseUrl}
            onChange={(event) => onSettingsChange({ localBaseUrl: event.target.value })}
          />
        }
      />
      <SettingsToggleRow
        label={t('aiSettings.manageLmStudio')}
        checked={settings.localRuntimeMode === 'lmstudio'}
        onChange={(on) => onSettingsChange({ localRuntimeMode: on ? 'lmstudio' : 'manual' })}
      />
      <details className="settings-disclosure">
        <summary>{t('aiSettings.lmStudioSetup')}</summary>
        <ol>
          <li>{t('aiSettings.stepInstall')}</li>
          <li>{t('aiSettings.stepDownload', { note: localModelSizeNote() })}</li>
          <li>{t('aiSettings.stepServer')}</li>
          <li>{t('aiSettings.stepUrl')}</li>
        </ol>
        <p>{t('aiSettings.stepModel')}</p>
        <p>{t('aiSettings.noProxy')}</p>
      </details>
    </>
  );
}
