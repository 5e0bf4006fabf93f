import { matrixDisplayName, type MatrixProfile } from '@quillmark/core';
import { useMemo } from 'react';
import { Dropdown } from '../dialogs/Dropdown';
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
  const defaultName = t('matrix.defaultName');
  const options = useMemo(
    () =>
      profiles.map((profile) => ({
        value: profile.id,
        label: matrixDisplayName(profile, defaultName) || profile.id,
      })),
    [profiles, defaultName],
  );
  return (
    <div className="matrix-selector" role="group" aria-label={t('matrix.spacesLabel')}>
      <Dropdown
        ariaLabel={t('matrix.selectLabel')}
        value={activeId}
        options={options}
        onChange={onSelect}
      />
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
