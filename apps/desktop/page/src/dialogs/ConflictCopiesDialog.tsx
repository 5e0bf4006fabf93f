import type { ConflictCopy } from '@quillmark/markdown-store';
import { useCallback, useEffect, useRef, useState } from 'react';
import { failureText } from '../store/storeErrors';
import { useTranslator } from '../texts';
import { ConflictCard } from './ConflictCard';
import { ModalDialog } from './ModalDialog';

export interface ConflictCopiesDialogProps {
  listCopies: () => Promise<ConflictCopy[]>;
  onKeepCopy: (item: ConflictCopy) => Promise<unknown>;
  onKeepCurrent: (item: ConflictCopy) => Promise<unknown>;
  onClose: () => void;
}

export function ConflictCopiesDialog({
  listCopies,
  onKeepCopy,
  onKeepCurrent,
  onClose,
}: ConflictCopiesDialogProps) {
  const { t } = useTranslator();
  const [loading, setLoading] = useState(true);
  const [entries, setEntries] = useState<ConflictCopy[]>([]);
  const [problem, setProblem] = useState('');
  const [busyPath, setBusyPath] = useState('');
  const mounted = useRef(true);

  const load = useCallback(async () => {
    try {
      const list = await listCopies();
      if (!mounted.current) return;
      setEntries(list);
      setProblem('');
    } catch (error) {
      if (!mounted.current) return;
      setEntries([]);
      setProblem(failureText(error) || t('conflicts.readFailed'));
    }
    if (mounted.current) setLoading(false);
  }, [listCopies, t]);

  useEffect(() => {
    mounted.current = true;
    void load();
    return () => {
      mounted.current = false;
    };
    // Loaded once when the dialog opens; after that only after an action.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const act = async (item: ConflictCopy, action: (item: ConflictCopy) => Promise<unknown>) => {
    setBusyPath(item.path);
    try {
      await action(item);
      if (mounted.current) await load();
    } catch (error) {
      if (mounted.current) setProblem(failureText(error) || t('conflicts.actionFailed'));
    }
    if (mounted.current) setBusyPath('');
  };

  const busy = busyPath !== '';
  return (
    <ModalDialog title={t('conflicts.title')} onClose={onClose} size="wide" closeDisabled={busy}>
      <div className="dialog-form conflicts-dialog">
        <p className="dialog-subtitle">{t('conflicts.intro')}</p>
        {problem !== '' && (
          <p className="settings-field-problem" role="alert">
            {problem}
          </p>
        )}
        {loading ? (
          <p className="confirm-note">{t('conflicts.reading')}</p>
        ) : entries.length === 0 ? (
          <p className="confirm-note">{t('conflicts.none')}</p>
        ) : (
          <ul className="conflict-list" aria-label={t('conflicts.title')}>
            {entries.map((item) => (
              <ConflictCard
                key={item.path}
                item={item}
                busy={busy}
                onKeepCopy={() => void act(item, onKeepCopy)}
                onKeepCurrent={() => void act(item, onKeepCurrent)}
              />
            ))}
          </ul>
        )}
        <div className="dialog-actions">
          <button type="button" disabled={busy} onClick={onClose}>
            {t('common.close')}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
