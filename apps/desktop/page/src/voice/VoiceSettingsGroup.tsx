import { Dropdown } from '../dialogs/Dropdown';
import { SettingsGroup } from '../dialogs/SettingsGroup';
import { SettingsRow } from '../dialogs/SettingsRow';
import { useTranslator } from '../texts';
import type { VoiceInput } from './voiceInputTypes';
import { voiceLanguageKey } from './voiceLanguageKeys';
import { voiceLanguages, type VoiceLanguage } from '../settings/voiceLanguages';

export interface VoiceSettingsGroupProps {
  voice: Pick<
    VoiceInput,
    | 'voiceSupported'
    | 'voiceStatus'
    | 'voiceLocal'
    | 'voiceModel'
    | 'downloadVoiceModel'
    | 'removeVoiceModel'
  >;
  language: VoiceLanguage;
  onLanguageChange: (language: VoiceLanguage) => void;
}

// The voice group of the AI tab: the dictation language and the speech model.
export function VoiceSettingsGroup({ voice, language, onLanguageChange }: VoiceSettingsGroupProps) {
  const { t } = useTranslator();
  const note = voice.voiceLocal
    ? t('voice.localPrivacyNote')
    : t(voice.voiceSupported ? 'voice.privacyNote' : 'voice.unsupported');
  const model = voice.voiceModel;
  const options = voiceLanguages.map((id) => ({ value: id, label: t(voiceLanguageKey(id)) }));
  return (
    <SettingsGroup title={t('voice.title')}>
      <SettingsRow
        label={t('voice.language')}
        description={[note, voice.voiceStatus]}
        control={
          <Dropdown
            ariaLabel={t('voice.language')}
            value={language}
            options={options}
            onChange={(value) => onLanguageChange(value as VoiceLanguage)}
          />
        }
      />
      {voice.voiceLocal && model.known ? (
        <SettingsRow
          label={t('voice.localModel')}
          description={t(model.installed ? 'voice.localInstalled' : 'voice.localNotInstalled')}
          control={
            model.installed ? (
              <button type="button" onClick={voice.removeVoiceModel}>
                {t('voice.localRemove')}
              </button>
            ) : (
              <button type="button" disabled={model.downloading} onClick={voice.downloadVoiceModel}>
                {t('voice.localDownload')}
              </button>
            )
          }
        />
      ) : null}
    </SettingsGroup>
  );
}
