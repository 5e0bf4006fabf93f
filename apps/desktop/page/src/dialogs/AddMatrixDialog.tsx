import { matrixDisplayName, type MatrixProfile } from '@quillmark/core';
import { useState, type FormEvent } from 'react';
import { useTranslator } from '../texts';
import { LabelledField } from './LabelledField';
import { matrixTemplates, type AddMatrixTemplate } from './matrixTemplates';
import { ModalDialog } from './ModalDialog';
import { useSaveAction, type SaveCallback } from './useSaveAction';

export interface AddMatrixFields {
  name: string;
  template: AddMatrixTemplate;
}

export interface AddMatrixDialogProps {
  /** The matrix spaces that exist now. */
  matrices: readonly Partial<MatrixProfile>[];
  onSave: SaveCallback<AddMatrixFields>;
  onClose: () => void;
}

const sameName = (a: string, b: string) => a.trim().toLowerCase() === b.trim().toLowerCase();

export function AddMatrixDialog({ matrices, onSave, onClose }: AddMatrixDialogProps) {
  const { t } = useTranslator();
  const [template, setTemplate] = useState<AddMatrixTemplate>('school');
  const [customName, setCustomName] = useState('');
  const { run } = useSaveAction(onSave);

  const choice = matrixTemplates.find((entry) => entry.id === template) ?? matrixTemplates[0];
  const shownName = choice.hasDefaultName ? t(choice.labelKey) : customName;
  const name = choice.hasDefaultName ? shownName : customName.trim();
  const duplicate =
    name !== '' &&
    matrices.some((profile) => sameName(matrixDisplayName(profile, t('matrix.defaultName')), name));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (name === '') return;
    void run({ name, template });
  };

  return (
    <ModalDialog title={t('addMatrix.title')} onClose={onClose}>
      <form className="dialog-form add-matrix-form" onSubmit={submit}>
        <p className="dialog-subtitle">{t('addMatrix.intro')}</p>
        <fieldset className="matrix-template-grid">
          <legend>{t('addMatrix.template')}</legend>
          {matrixTemplates.map((entry) => {
            const active = entry.id === template;
            return (
              <button
                key={entry.id}
                type="button"
                className={active ? 'is-active' : undefined}
                aria-pressed={active}
                onClick={() => setTemplate(entry.id)}
              >
                {t(entry.labelKey)}
              </button>
            );
          })}
        </fieldset>
        <LabelledField label={t('addMatrix.name')}>
          <input
            type="text"
            value={shownName}
            placeholder={t('addMatrix.namePlaceholder')}
            data-autofocus="true"
            onChange={(event) => {
              setTemplate('custom');
              setCustomName(event.target.value);
            }}
          />
        </LabelledField>
        {duplicate && <p className="settings-note is-warning">{t('addMatrix.duplicateName')}</p>}
        <div className="dialog-actions">
          <button type="button" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="submit" className="primary-button" disabled={name === ''}>
            {t('addMatrix.create')}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
