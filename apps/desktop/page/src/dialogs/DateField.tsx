import type { InputHTMLAttributes } from 'react';
import { useTranslator } from '../texts';

export interface DateFieldProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'type' | 'value' | 'onChange'
> {
  value: string;
  onChange: (value: string) => void;
  /** Shown as empty although it holds a proposed date (a due date that is switched off). */
  unset?: boolean;
}

// A date input that looks empty when it is: the web view would draw today's date in an empty
// field, so "No date" is shown over it (dimmed) until the field takes the focus.
export function DateField({ value, onChange, unset = false, ...input }: DateFieldProps) {
  const { t } = useTranslator();
  const empty = unset || value === '';
  return (
    <span className="date-field" data-empty={empty ? 'true' : undefined}>
      <input
        {...input}
        type="date"
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
      {empty && (
        <span className="date-field-empty" aria-hidden="true">
          {t('field.noDate')}
        </span>
      )}
    </span>
  );
}
