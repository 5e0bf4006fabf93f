import type { ReactNode } from 'react';

export interface CheckRowProps {
  label: ReactNode;
  checked: boolean;
  onChange: (checked: boolean) => void;
  disabled?: boolean;
  className?: string;
  autoFocus?: boolean;
  describedBy?: string;
}

// A check box with its label, the one way the dialogs draw an on/off choice.
export function CheckRow({
  label,
  checked,
  onChange,
  disabled = false,
  className = '',
  autoFocus = false,
  describedBy,
}: CheckRowProps) {
  return (
    <label className={className === '' ? 'check-row' : `check-row ${className}`}>
      <input
        type="checkbox"
        checked={checked}
        disabled={disabled}
        data-autofocus={autoFocus ? 'true' : undefined}
        aria-describedby={describedBy}
        onChange={(event) => onChange(event.target.checked)}
      />
      <span>{label}</span>
    </label>
  );
}
