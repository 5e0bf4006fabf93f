import type { ConflictCopy } from '@quillmark/markdown-store';
import { useTranslator } from '../texts';
import { ConflictCard } from './ConflictCard';
import { ListDialog } from './ListDialog';
import { useListActions } from './useListActions';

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
  const { loading, entries, problem, busyKey, act } = useListActions(
    listCopies,
    t('conflicts.readFailed'),
    t('conflicts.actionFailed'),
  );
  const busy = busyKey !== '';
  const note = loading ? t('conflicts.reading') : entries.length === 0 ? t('conflicts.none') : null;

  return (
    <ListDialog
      title={t('conflicts.title')}
      className="conflicts-dialog"
      intro={t('conflicts.intro')}
      size="wide"
      busy={busy}
      problem={problem}
      note={note}
      onClose={onClose}
    >
      <ul className="conflict-list" aria-label={t('conflicts.title')}>
        {entries.map((item) => (
          <ConflictCard
            key={item.path}
            item={item}
            busy={busy}
            onKeepCopy={() => void act(item.path, () => onKeepCopy(item))}
            onKeepCurrent={() => void act(item.path, () => onKeepCurrent(item))}
          />
        ))}
      </ul>
    </ListDialog>
  );
}
