import type { TrashItem } from '@quillmark/markdown-store';
import { showVaultMessage } from '../store/showVaultMessage';
import { useTranslator } from '../texts';
import { deletedAtLabel } from './deletedAtLabel';
import { ListDialog } from './ListDialog';
import { useListActions } from './useListActions';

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
  const { loading, entries, problem, busyKey, act } = useListActions(
    listTrash,
    t('trash.readFailed'),
    t('trash.restoreFailed'),
  );
  const busy = busyKey !== '';
  const note = loading ? t('trash.reading') : entries.length === 0 ? t('trash.empty') : null;

  return (
    <ListDialog
      title={t('trash.title')}
      className="trash-dialog"
      intro={t('trash.intro')}
      busy={busy}
      problem={problem}
      note={note}
      onClose={onClose}
    >
      <ul className="trash-list" aria-label={t('trash.listLabel')}>
        {entries.map((item) => {
          const task = item.task;
          const title = task ? task.title : item.name;
          const line = task
            ? [t(`quadrant.${task.quadrant}.action`), deletedAtLabel(item.deletedAt, t, locale)]
                .filter((part) => part !== '')
                .join(' · ')
            : t('common.unreadableTask', { error: showVaultMessage(item.error ?? '') });
          return (
            <li key={item.name} className="trash-row">
              <div className="trash-row-text">
                <strong>{title}</strong>
                <span className="confirm-note">{line}</span>
              </div>
              {task &&
                (hasId(liveTaskIds, task.id) ? (
                  <span className="confirm-note">{t('trash.alreadyInTasks')}</span>
                ) : (
                  <button
                    type="button"
                    aria-label={t('trash.restoreLabel', { title })}
                    disabled={busy}
                    onClick={() => void act(item.name, () => onRestore(item))}
                  >
                    {busyKey === item.name ? t('trash.restoring') : t('trash.restore')}
                  </button>
                ))}
            </li>
          );
        })}
      </ul>
    </ListDialog>
  );
}
