import { useId, type ReactNode } from 'react';

export interface SettingsRowProps {
  label: ReactNode;
  description?: string | readonly string[];
  tone?: string;
  live?: boolean;
  control?: ReactNode;
  labelId?: string;
  descriptionId?: string;
}

export function descriptionTexts(description: SettingsRowProps['description']): string[] {
  const list = typeof description === 'string' ? [description] : (description ?? []);
  return list.filter((text) => text !== '');
}

// The ids of a row's description lines, for aria-describedby.
export function descriptionIds(prefix: string, description: SettingsRowProps['description']) {
  return descriptionTexts(description).map((_, index) => `${prefix}-${index}`);
}

// One settings row: a text column and, when given, a control column.
export function SettingsRow({
  label,
  description,
  tone = '',
  live = false,
  control,
  labelId,
  descriptionId,
}: SettingsRowProps) {
  const ownId = useId();
  const prefix = descriptionId ?? `${ownId}-description`;
  const texts = descriptionTexts(description);
  const className = tone ? `settings-row-description is-${tone}` : 'settings-row-description';
  return (
    <div className="settings-row">
      <div className="settings-row-text">
        <span className="settings-row-label" id={labelId}>
          {label}
        </span>
        {texts.map((text, index) => (
          <span
            key={index}
            id={`${prefix}-${index}`}
            className={className}
            {...(live ? { role: 'status', 'aria-live': 'polite' as const } : {})}
          >
            {text}
          </span>
        ))}
      </div>
      {control !== undefined && control !== null && control !== false ? (
        <div className="settings-row-control">{control}</div>
      ) : null}
    </div>
  );
}
