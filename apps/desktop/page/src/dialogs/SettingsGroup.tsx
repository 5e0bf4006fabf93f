import type { ReactNode } from 'react';

export interface SettingsGroupProps {
  title?: string;
  aside?: ReactNode;
  children?: ReactNode;
}

// A titled card of settings rows.
export function SettingsGroup({ title, aside, children }: SettingsGroupProps) {
  return (
    <div className="settings-group">
      {title ? (
        <div className="settings-group-header">
          <h3>{title}</h3>
          {aside}
        </div>
      ) : null}
      <div className="settings-card">{children}</div>
    </div>
  );
}
