import { useState } from 'react';
import {
  cloudProviders,
  currentProvider,
  isCloudProvider,
  preferredCloudProvider,
  providerDisplayLabel,
  providerKind,
  providerById,
} from '../../ai/aiProviders';
import type { AiTypeId } from '../../settings/aiTypeIds';
import { testingLabel } from '../../ai/localSetup';
import { Dropdown } from '../../dialogs/Dropdown';
import { errorText } from '../../shared/errorText';
import type { AppSettings } from '../../settings/appSettings';
import { useTranslator } from '../../texts';
import { SettingsBlock } from '../SettingsBlock';
import { SettingsGroup } from '../../dialogs/SettingsGroup';
import { SettingsRow } from '../../dialogs/SettingsRow';
import { SettingsToggleRow } from '../SettingsToggleRow';
import type { AiTabInputs, AiTestState } from '../../ai/aiTabTypes';
import { LocalAiFields } from './LocalAiFields';
import { LocalSetupPanel } from './LocalSetupPanel';
import { ProviderKeyForm } from './ProviderKeyForm';
import { SavedKeysGroup } from './SavedKeysGroup';
import { typeHint } from './typeHint';

export interface AiSettingsTabProps extends AiTabInputs {
  settings: AppSettings;
  onSettingsChange: (patch: Partial<AppSettings>) => void;
}

const idleTest: AiTestState = { busy: false, ok: false, message: '', localResult: null };

async function clipboardWrite(text: string): Promise<void> {
  if (!navigator.clipboard) throw new Error('no clipboard');
  await navigator.clipboard.writeText(text);
}

// How tasks are sorted, and setting that choice up.
export function AiSettingsTab(props: AiSettingsTabProps) {
  const { t } = useTranslator();
  const { settings, onSettingsChange, aiKeyState, aiKeyBusy } = props;
  const [draft, setDraft] = useState('');
  const [test, setTest] = useState<AiTestState>(idleTest);
  const provider = currentProvider(settings);
  const kind = providerKind(provider.id);
  const summary = props.proSummary;
  const proConfigured = summary?.configured !== false;
  const proExpired = summary?.error === 'UNAUTHENTICATED';
  const entry = aiKeyState.providers.find((item) => item.id === provider.id);
  const hint = typeHint(provider, entry, summary);

  const chooseType = (value: string) => {
    const next =
      value === 'cloud'
        ? preferredCloudProvider(provider.id, aiKeyState.providers)
        : (value as AiTypeId);
    setDraft('');
    onSettingsChange({ aiProvider: next });
  };
  const chooseCloud = (id: string) => {
    setDraft('');
    onSettingsChange({ aiProvider: id as AiTypeId });
  };

  const runTest = async () => {
    const local = provider.id === 'local';
    setTest((current) => ({ ...current, busy: true }));
    let result;
    try {
      result = await props.onTestAiSetup();
    } catch (error) {
      result = { ok: false, message: errorText(error, t('aiSettings.testFailed')) };
    }
    setTest({ busy: false, ...result, localResult: local && !result.ok ? result : null });
  };

  // Pro is offered only where the hosted service is set up.
  const typeOptions = [
    { value: 'none', label: providerDisplayLabel(providerById('none')) },
    { value: 'cloud', label: t('aiSettings.cloudKind') },
    { value: 'local', label: providerDisplayLabel(providerById('local')) },
    { value: 'pro', label: providerDisplayLabel(providerById('pro')) },
  ].filter((option) => option.value !== 'pro' || proConfigured || kind === 'pro');
  const connectionText = test.busy ? testingLabel(provider) : test.message;
  const connectionTone = test.busy || test.message === '' ? '' : test.ok ? 'success' : 'warning';

  return (
    <>
      <SettingsGroup>
        <SettingsRow
          label={t('aiSettings.aiType')}
          description={hint.text}
          tone={hint.ready ? 'success' : ''}
          control={
            <Dropdown
              ariaLabel={t('aiSettings.aiType')}
              value={kind}
              options={typeOptions}
              onChange={chooseType}
            />
          }
        />
        {provider.id === 'pro' && proConfigured && (proExpired || summary?.signedIn !== true) ? (
          <SettingsBlock className="settings-actions">
            <button type="button" className="primary-button" onClick={props.onOpenPro}>
              {t(proExpired ? 'account.signInAgain' : 'account.setUpPro')}
            </button>
          </SettingsBlock>
        ) : null}
        {provider.id === 'local' ? (
          <LocalAiFields settings={settings} onSettingsChange={onSettingsChange} />
        ) : null}
        {isCloudProvider(provider.id) ? (
          <>
            <SettingsRow
              label={t('aiSettings.cloudProvider')}
              control={
                <Dropdown
                  ariaLabel={t('aiSettings.cloudProvider')}
                  value={provider.id}
                  disabled={aiKeyBusy}
                  options={cloudProviders.map((row) => ({ value: row.id, label: row.label }))}
                  onChange={chooseCloud}
                />
              }
            />
            <SettingsBlock>
              <ProviderKeyForm
                provider={provider}
                supported={aiKeyState.supported}
                busy={aiKeyBusy}
                hasKey={entry?.hasKey === true}
                draft={draft}
                onDraftChange={setDraft}
                onSave={props.onSaveProviderKey}
                onDelete={(id) => void props.onDeleteProviderKey(id)}
              />
              <p className="settings-note" role="status">
                {aiKeyBusy ? t('aiSettings.updatingKeys') : props.aiKeyStatus || aiKeyState.message}
              </p>
            </SettingsBlock>
          </>
        ) : null}
        {provider.id !== 'none' ? (
          <SettingsRow
            label={t('aiSettings.connection')}
            description={connectionText}
            tone={connectionTone}
            live
            control={
              <button type="button" disabled={test.busy} onClick={() => void runTest()}>
                {t('aiSettings.test')}
              </button>
            }
          />
        ) : null}
        {provider.id === 'local' && test.localResult ? (
          <SettingsBlock>
            <LocalSetupPanel
              settings={settings}
              result={test.localResult}
              busy={test.busy}
              copyText={props.copyText ?? clipboardWrite}
              onCheckAgain={() => void runTest()}
            />
          </SettingsBlock>
        ) : null}
      </SettingsGroup>
      {provider.id !== 'none' ? (
        <SettingsGroup title={t('aiSettings.whenSorting')}>
          <SettingsToggleRow
            label={t('aiSettings.reviewFirst')}
            checked={settings.reviewAiBeforeAdd}
            onChange={(on) => onSettingsChange({ reviewAiBeforeAdd: on })}
          />
          <SettingsToggleRow
            label={t('settings.showCoaching')}
            checked={settings.showAiFeedback}
            onChange={(on) => onSettingsChange({ showAiFeedback: on })}
          />
        </SettingsGroup>
      ) : null}
      {isCloudProvider(provider.id) ? (
        <SavedKeysGroup
          state={aiKeyState}
          busy={aiKeyBusy}
          onRefresh={() => void props.onRefreshProviderKeys()}
          onRemoveAll={props.onDeleteAllProviderKeys}
        />
      ) : null}
      {props.voiceGroup}
    </>
  );
}
