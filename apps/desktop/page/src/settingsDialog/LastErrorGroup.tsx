import { useEffect, useRef, useState } from 'react';
import { formatErrorReport, type CrashRecord } from '../errors/crashRecord';
import { useTranslator } from '../texts/useTranslator';
import { SettingsBlock } from './SettingsBlock';
import { SettingsGroup } from '../dialogs/SettingsGroup';
import { SettingsRow } from '../dialogs/SettingsRow';

export interface LastErrorGroupProps {
  record: CrashRecord;
  onClear: () => void;
}

async function copyText(text: string): Promise<boolean> {
  try {
    if (!navigator.clipboard?.writeText) return false;
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    return false;
  }
}

// The stored last interface error, with a copyable report.
export function LastErrorGroup({ record, onClear }: LastErrorGroupProps) {
  const { t } = useTranslator();
  const [note, setNote] = useState('');
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const copy = async () => {
    const copied = await copyText(formatErrorReport(record));
    if (!mounted.current) return;
    setNote(copied ? t('about.reportCopied') : t('common.clipboardFailed'));
  };

  return (
    <SettingsGroup>
      <SettingsRow
        label={t('about.lastErrorLine', { error: `${record.name}: ${record.message}` })}
        tone="warning"
        control={
          <>
            <button type="button" onClick={copy}>
              {t('about.copyReport')}
            </button>
            <button type="button" onClick={onClear}>
              {t('schedule.clear')}
            </button>
          </>
        }
      />
      {note ? (
        <SettingsBlock>
          <p className="settings-note" role="status" aria-live="polite">
            {note}
          </p>
        </SettingsBlock>
      ) : null}
    </SettingsGroup>
  );
}
