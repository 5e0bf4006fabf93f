import { useState } from 'react';
import type { ProviderKeyState } from '../../ai/aiProviders';
import { useTranslator } from '../../texts';
import { SettingsBlock } from '../SettingsBlock';
import { SettingsGroup } from '../../dialogs/SettingsGroup';

export interface SavedKeysGroupProps {
  state: ProviderKeyState;
  busy: boolean;
  onRefresh: () => void;
  onRemoveAll: () => Promise<boolean>;
}

// The providers with a saved key, refresh and remove all.
export function SavedKeysGroup({ state, busy, onRefresh, onRemoveAll }: SavedKeysGroupProps) {
  const { t } = useTranslator();
  const [notice, setNotice] = useState('');
  const saved = state.providers.filter((entry) => entry.hasKey);
  const removeAll = async () => {
    const removed = await onRemoveAll();
    setNotice(t(removed ? 'aiSettings.keysRemoved' : 'aiSettings.noKeysRemoved'));
  };
  return (
    <SettingsGroup title={t('aiSettings.savedKeys')}>
      <ul className="ai-saved-keys" aria-label={t('aiSettings.savedKeysLabel')}>
        {saved.length === 0 ? (
          <li>{t('aiSettings.noKeys')}</li>
        ) : (
          saved.map((entry) => (
            <li key={entry.id}>
              <span>{entry.label}</span>
              <span>
                {entry.locked
                  ? t('aiSettings.savedLocked')
                  : t('aiSettings.savedMasked', { masked: entry.masked || 'masked' })}
              </span>
            </li>
          ))
        )}
      </ul>
      <SettingsBlock className="settings-actions">
        <button type="button" disabled={busy} onClick={onRefresh}>
          {t('common.refresh')}
        </button>
        {saved.length > 0 ? (
          <button
            type="button"
            disabled={!state.supported || busy}
            onClick={() => void removeAll()}
          >
            {t('aiSettings.removeAllKeys')}
          </button>
        ) : null}
      </SettingsBlock>
      {notice ? <SettingsBlock className="settings-note">{notice}</SettingsBlock> : null}
    </SettingsGroup>
  );
}
