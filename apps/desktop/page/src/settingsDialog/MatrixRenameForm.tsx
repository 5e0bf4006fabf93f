import { useEffect, useRef, useState, type FormEvent } from 'react';
import { useTranslator } from '../texts/useTranslator';
import { cancelOnEscape } from './cancelOnEscape';

export interface MatrixRenameFormProps {
  name: string;
  onRename: (name: string) => void;
  onCancel: () => void;
  onProblem: (text: string) => void;
}

export const matrixNameLimit = 40;

export function MatrixRenameForm({ name, onRename, onCancel, onProblem }: MatrixRenameFormProps) {
  const { t } = useTranslator();
  const [value, setValue] = useState(name.slice(0, matrixNameLimit));
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    field.current?.focus();
  }, []);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const trimmed = value.trim();
    if (trimmed === '') {
      onProblem(t('matrixSettings.nameRequired'));
      field.current?.focus();
      return;
    }
    onRename(trimmed);
  };

  return (
    <form className="settings-matrix-row" onSubmit={submit} onKeyDown={cancelOnEscape(onCancel)}>
      <input
        ref={field}
        type="text"
        aria-label={t('matrixSettings.renameLabel', { name })}
        maxLength={matrixNameLimit}
        value={value}
        onChange={(event) => setValue(event.currentTarget.value)}
      />
      <button type="submit" className="primary-button">
        {t('common.save')}
      </button>
      <button type="button" onClick={onCancel}>
        {t('common.cancel')}
      </button>
    </form>
  );
}
