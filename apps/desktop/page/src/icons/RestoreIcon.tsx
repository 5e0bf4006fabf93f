import { LineIcon } from './LineIcon';

export interface RestoreIconProps {
  size?: number;
}

export function RestoreIcon({ size = 16 }: RestoreIconProps) {
  return (
    <LineIcon size={size}>
      <rect x="4" y="8" width="12" height="12" rx="1" />
      <path d="M8 8V5a1 1 0 0 1 1-1h10a1 1 0 0 1 1 1v10a1 1 0 0 1-1 1h-3" />
    </LineIcon>
  );
}
