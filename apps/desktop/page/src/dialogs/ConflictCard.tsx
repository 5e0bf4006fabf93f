import type { ConflictCopy } from '@quillmark/markdown-store';
import { showVaultMessage } from '../store/showVaultMessage';
import { useTranslator } from '../texts';
import { conflictValueText } from './conflictValueText';

export interface ConflictCardProps {
  item: ConflictCopy;
  busy: boolean;
  onKeepCopy: () => void;
  onKeepCurrent: () => void;
}

export function ConflictCard({ item, busy, onKeepCopy, onKeepCurrent }: ConflictCardProps) {
  const { t } = useTranslator();
  const title = item.live?.title || item.task?.title || item.path;
  const differences = item.differences ?? [];
  return (
    <li className="conflict-card">
      <h3>{title}</h3>
      <p className="confirm-note">{item.path}</p>
      {item.task && item.live ? (
        <>
          {differences.length > 0 ? (
            <table
              className="conflict-compare"
              aria-label={t('conflicts.differencesFor', { title })}
            >
              <thead>
                <tr>
                  <th scope="col">{t('conflicts.field')}</th>
                  <th scope="col">{t('conflicts.current')}</th>
                  <th scope="col">{t('conflicts.thisCopy')}</th>
                </tr>
              </thead>
              <tbody>
                {differences.map((field) => (
                  <tr key={field}>
                    <th scope="row">{t(`field.${field}`)}</th>
                    <td>{conflictValueText(field, fieldValue(item.live, field), t)}</td>
                    <td>{conflictValueText(field, fieldValue(item.task, field), t)}</td>
                  </tr>
                ))}
              </tbody>
            </table>
          ) : (
            <p className="confirm-note">{t('conflicts.identical')}</p>
          )}
          <div className="dialog-actions">
            <button
              type="button"
              aria-label={t('conflicts.keepCurrentLabel', { title })}
              disabled={busy}
              onClick={onKeepCurrent}
            >
              {t('conflicts.keepCurrent')}
            </button>
            <button
              type="button"
              className="primary-button"
              aria-label={t('conflicts.keepCopyLabel', { title })}
              disabled={busy}
              onClick={onKeepCopy}
            >
              {t('conflicts.keepCopy')}
            </button>
          </div>
        </>
      ) : item.task ? (
        <>
          <p className="confirm-note">{t('conflicts.taskGone')}</p>
          <div className="dialog-actions">
            <button
              type="button"
              aria-label={t('conflicts.discardCopyLabel', { title })}
              disabled={busy}
              onClick={onKeepCurrent}
            >
              {t('conflicts.moveToTrash')}
            </button>
            <button
              type="button"
              className="primary-button"
              aria-label={t('conflicts.restoreLabel', { title })}
              disabled={busy}
              onClick={onKeepCopy}
            >
              {t('conflicts.restoreAsTask')}
            </button>
          </div>
        </>
      ) : (
        <>
          <p className="confirm-note">
            {t('common.unreadableTask', { error: showVaultMessage(item.error ?? '') })}
          </p>
          <div className="dialog-actions">
            <button
              type="button"
              aria-label={t('conflicts.discardPathLabel', { path: item.path })}
              disabled={busy}
              onClick={onKeepCurrent}
            >
              {t('conflicts.moveToTrash')}
            </button>
          </div>
        </>
      )}
    </li>
  );
}

function fieldValue(task: unknown, field: string): unknown {
  return (task as Record<string, unknown> | null | undefined)?.[field];
}
