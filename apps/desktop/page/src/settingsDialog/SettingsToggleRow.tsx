import { useId } from 'react';
import { descriptionIds, SettingsRow } from '../dialogs/SettingsRow';

export interface SettingsToggleRowProps {
  label: string;
  description?: string | readonly string[];
  tone?: string;
  checked: boolean;
  disabled?: boolean;
  onChange: (checked: boolean) => void;
}

// A settings row whose control is a switch named by the row's label.
export function SettingsToggleRow({
  label,
  description,
  tone,
  checked,
  disabled = false,
  onChange,
}: SettingsToggleRowProps) {
  const id = useId();
  const labelId = `${id}-label`;
  const descriptionId = `${id}-description`;
  const described = descriptionIds(descriptionId, description).join(' ');
  return (
    <SettingsRow
      label={label}
      labelId={labelId}
      description={description}
      descriptionId={descriptionId}
      tone={tone}
      control={
        <input
          type="checkbox"
          className="settings-switch"
          checked={checked}
          disabled={disabled}
          aria-labelledby={labelId}
          aria-describedby={described || undefined}
          onChange={(event) => onChange(event.currentTarget.checked)}
        />
      }
    />
  );
}
