import { useId } from 'react';
import { useTranslator } from '../texts';
import { touchOnLeave } from './touchOnLeave';

export interface EmailCodeFieldProps {
  value: string;
  problem: string;
  onChange: (value: string) => void;
  onBlur: () => void;
}

// The code from a confirmation or reset e-mail.
export function EmailCodeField({ value, problem, onChange, onBlur }: EmailCodeFieldProps) {
  const { t } = useTranslator();
  const id = useId();
  return (
    <div className="field account-field account-code">
      <label htmlFor={id}>{t('accountDialog.code')}</label>
      <input
        id={id}
        type="text"
        inputMode="numeric"
        autoComplete="one-time-code"
        spellCheck={false}
        placeholder={t('accountDialog.codePlaceholder')}
        maxLength={14}
        value={value}
        data-autofocus="true"
        aria-invalid={problem !== ''}
        aria-describedby={problem ? `${id}-problem` : undefined}
        onChange={(event) => onChange(event.target.value)}
        onBlur={touchOnLeave(onBlur)}
      />
      {problem ? (
        <p id={`${id}-problem`} className="account-problem">
          {problem}
        </p>
      ) : null}
    </div>
  );
}
