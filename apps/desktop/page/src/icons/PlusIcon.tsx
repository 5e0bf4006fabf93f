import { LineIcon } from './LineIcon';

export interface PlusIconProps {
  size?: number;
  strokeWidth?: number;
}

export function PlusIcon({ size = 16, strokeWidth = 1.75 }: PlusIconProps) {
  return (
    <LineIcon size={size} strokeWidth={strokeWidth}>
      <path d="M12 5v14M5 12h14" />
    </LineIcon>
  );
}
