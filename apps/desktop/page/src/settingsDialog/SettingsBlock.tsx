import type { ReactNode } from 'react';

export interface SettingsBlockProps {
  className?: string;
  children?: ReactNode;
}

// A plain block for notes and button rows inside a settings card.
export function SettingsBlock({ className, children }: SettingsBlockProps) {
  return (
    <div className={className ? `settings-block ${className}` : 'settings-block'}>{children}</div>
  );
}
