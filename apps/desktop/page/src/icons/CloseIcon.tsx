import { LineIcon } from './LineIcon';

export interface CloseIconProps {
  size?: number;
}

export function CloseIcon({ size = 16 }: CloseIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M6 6l12 12M18 6L6 18" />
    </LineIcon>
  );
}
