import { LineIcon } from './LineIcon';

export interface MinusIconProps {
  size?: number;
}

export function MinusIcon({ size = 16 }: MinusIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M5 12h14" />
    </LineIcon>
  );
}
