import { matrixDisplayName, type MatrixProfile } from '@quillmark/core';
import { PlusIcon } from '../icons/PlusIcon';
import { useTranslator } from '../texts/useTranslator';

export interface MatrixSelectorProps {
  profiles: readonly MatrixProfile[];
  activeId: string;
  onSelect: (id: string) => void;
  onAdd: () => void;
}

export function MatrixSelector({ profiles, activeId, onSelect, onAdd }: MatrixSelectorProps) {
  const { t } = useTranslator();
  return (
    <div className="matrix-selector" role="group" aria-label={t('matrix.spacesLabel')}>
      <select
        aria-label={t('matrix.selectLabel')}
        value={activeId}
        onChange={(event) => onSelect(event.target.value)}
      >
        {profiles.map((profile) => (
          <option key={profile.id} value={profile.id}>
            {matrixDisplayName(profile, t('matrix.defaultName')) || profile.id}
          </option>
        ))}
      </select>
      <button
        type="button"
        className="hit-target matrix-add"
        title={t('matrix.addLabel')}
        aria-label={t('matrix.addLabel')}
        onClick={onAdd}
      >
        <PlusIcon size={13} />
      </button>
    </div>
  );
}
