import type { ReactNode } from 'react';

export interface LabelledFieldProps {
  label: string;
  className?: string;
  children: ReactNode;
}

// A form control with its visible label; the label names the control.
export function LabelledField({ label, className, children }: LabelledFieldProps) {
  return (
    <label className={className}>
      <span>{label}</span>
      {children}
    </label>
  );
}
