import { useEffect, useRef, useState, type FormEvent } from 'react';
import { checkProviderKeyFormat, type AiProvider } from '../../ai/aiProviders';
import { useTranslator } from '../../texts';
import { focusIsLost } from '../../views/viewFocus';

export interface ProviderKeyFormProps {
  provider: AiProvider;
  supported: boolean;
  busy: boolean;
  hasKey: boolean;
  draft: string;
  onDraftChange: (draft: string) => void;
  onSave: (id: string, key: string) => Promise<boolean>;
  onDelete: (id: string) => void;
}

// The key field of one cloud provider with its live format check, save and delete.
export function ProviderKeyForm(props: ProviderKeyFormProps) {
  const { t } = useTranslator();
  const { provider, supported, busy, draft } = props;
  const [saving, setSaving] = useState(false);
  const check = draft === '' ? null : checkProviderKeyFormat(provider.id, draft);
  const locked = !supported || busy || saving;
  const field = useRef<HTMLInputElement>(null);
  // A save or delete locks the form, which takes the focus from its control; once the form is
  // usable again the focus goes back to the key field.
  const [returnFocus, setReturnFocus] = useState(false);
  const sawLocked = useRef(false);
  useEffect(() => {
    if (!returnFocus) return;
    if (locked) {
      sawLocked.current = true;
      return;
    }
    if (!sawLocked.current) return;
    sawLocked.current = false;
    setReturnFocus(false);
    if (focusIsLost()) field.current?.focus();
  }, [returnFocus, locked]);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (locked || draft.trim() === '') return;
    setSaving(true);
    setReturnFocus(true);
    try {
      if (await props.onSave(provider.id, draft)) props.onDraftChange('');
    } finally {
      setSaving(false);
    }
  };

  return (
    <form className="ai-key-form" onSubmit={(event) => void submit(event)}>
      <label className="settings-row-label" htmlFor="aiProviderKey">
        {t('aiSettings.apiKey')}
      </label>
      <input
        id="aiProviderKey"
        ref={field}
        type="password"
        autoComplete="off"
        spellCheck={false}
        placeholder={t('aiSettings.pasteKey', { provider: provider.label })}
        disabled={locked}
        value={draft}
        onChange={(event) => props.onDraftChange(event.target.value)}
      />
      {check ? (
        <p className={check.valid ? 'ai-key-check is-success' : 'ai-key-check is-warning'}>
          {check.message}
        </p>
      ) : null}
      <div className="ai-key-actions">
        <button type="submit" className="primary-button" disabled={locked || draft.trim() === ''}>
          {t('aiSettings.saveKey')}
        </button>
        <button
          type="button"
          disabled={locked || !props.hasKey}
          onClick={() => {
            setReturnFocus(true);
            props.onDelete(provider.id);
          }}
        >
          {t('aiSettings.deleteKey')}
        </button>
      </div>
    </form>
  );
}
