import { LineIcon } from './LineIcon';

export interface CheckIconProps {
  size?: number;
}

export function CheckIcon({ size = 14 }: CheckIconProps) {
  return (
    <LineIcon size={size} strokeWidth="2">
      <path d="M5 12.5l4.5 4.5L19 7.5" />
    </LineIcon>
  );
}
