import type { TrashItem } from '@quillmark/markdown-store';
import { useCallback, useEffect, useRef, useState } from 'react';
import { showVaultMessage } from '../store/showVaultMessage';
import { failureText } from '../store/storeErrors';
import { useTranslator } from '../texts';
import { deletedAtLabel } from './deletedAtLabel';
import { ModalDialog } from './ModalDialog';

export interface TrashDialogProps {
  listTrash: () => Promise<TrashItem[]>;
  onRestore: (item: TrashItem) => Promise<unknown>;
  liveTaskIds: ReadonlySet<string> | readonly string[];
  onClose: () => void;
}

function hasId(ids: ReadonlySet<string> | readonly string[], id: string): boolean {
  return 'has' in ids ? ids.has(id) : ids.includes(id);
}

export function TrashDialog({ listTrash, onRestore, liveTaskIds, onClose }: TrashDialogProps) {
  const { t, locale } = useTranslator();
  const [loading, setLoading] = useState(true);
  const [entries, setEntries] = useState<TrashItem[]>([]);
  const [problem, setProblem] = useState('');
  const [busyName, setBusyName] = useState('');
  const mounted = useRef(true);

  const load = useCallback(async () => {
    try {
      const list = await listTrash();
      if (!mounted.current) return;
      setEntries(list);
      setProblem('');
    } catch (error) {
      if (!mounted.current) return;
      setEntries([]);
      setProblem(failureText(error) || t('trash.readFailed'));
    }
    if (mounted.current) setLoading(false);
  }, [listTrash, t]);

  useEffect(() => {
    mounted.current = true;
    void load();
    return () => {
      mounted.current = false;
    };
    // Loaded once when the dialog opens; after that only after a restore.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const restore = async (item: TrashItem) => {
    setBusyName(item.name);
    try {
      await onRestore(item);
      if (mounted.current) await load();
    } catch (error) {
      if (mounted.current) setProblem(failureText(error) || t('trash.restoreFailed'));
    }
    if (mounted.current) setBusyName('');
  };

  const busy = busyName !== '';
  return (
    <ModalDialog title={t('trash.title')} onClose={onClose} closeDisabled={busy}>
      <div className="dialog-form trash-dialog">
        <p className="dialog-subtitle">{t('trash.intro')}</p>
        {problem !== '' && (
          <p className="settings-field-problem" role="alert">
            {problem}
          </p>
        )}
        {loading ? (
          <p className="confirm-note">{t('trash.reading')}</p>
        ) : entries.length === 0 ? (
          <p className="confirm-note">{t('trash.empty')}</p>
        ) : (
          <ul className="trash-list" aria-label={t('trash.listLabel')}>
            {entries.map((item) => {
              const task = item.task;
              const title = task ? task.title : item.name;
              const note = task
                ? [t(`quadrant.${task.quadrant}.action`), deletedAtLabel(item.deletedAt, t, locale)]
                    .filter((part) => part !== '')
                    .join(' · ')
                : t('common.unreadableTask', { error: showVaultMessage(item.error ?? '') });
              return (
                <li key={item.name} className="trash-row">
                  <div className="trash-row-text">
                    <strong>{title}</strong>
                    <span className="confirm-note">{note}</span>
                  </div>
                  {task &&
                    (hasId(liveTaskIds, task.id) ? (
                      <span className="confirm-note">{t('trash.alreadyInTasks')}</span>
                    ) : (
                      <button
                        type="button"
                        aria-label={t('trash.restoreLabel', { title })}
                        disabled={busy}
                        onClick={() => void restore(item)}
                      >
                        {busyName === item.name ? t('trash.restoring') : t('trash.restore')}
                      </button>
                    ))}
                </li>
              );
            })}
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
