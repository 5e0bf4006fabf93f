import type { InputHTMLAttributes } from 'react';

export interface BlankableInputProps extends Omit<
  InputHTMLAttributes<HTMLInputElement>,
  'type' | 'value' | 'onChange'
> {
  value: string;
  onChange: (value: string) => void;
  /** Shown as empty although it holds a proposed value (a field that is switched off). */
  unset?: boolean;
}

interface BlankableLook {
  type: 'date' | 'time';
  /** The dimmed text drawn over the field while it is empty. */
  emptyText: string;
}

// A date or time input that looks empty when it is: the web view draws a made-up value (today,
// 12:30) in an empty field, so `emptyText` is shown over it until the field takes the focus.
export function BlankableInput({
  type,
  emptyText,
  value,
  onChange,
  unset = false,
  ...input
}: BlankableInputProps & BlankableLook) {
  const empty = unset || value === '';
  return (
    <span className={`blankable-field ${type}-field`} data-empty={empty ? 'true' : undefined}>
      <input
        {...input}
        type={type}
        value={value}
        onChange={(event) => onChange(event.target.value)}
      />
      {empty && (
        <span className={`blankable-field-empty ${type}-field-empty`} aria-hidden="true">
          {emptyText}
        </span>
      )}
    </span>
  );
}
