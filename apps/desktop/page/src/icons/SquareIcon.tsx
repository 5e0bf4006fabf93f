import { LineIcon } from './LineIcon';

export interface SquareIconProps {
  size?: number;
}

export function SquareIcon({ size = 16 }: SquareIconProps) {
  return (
    <LineIcon size={size}>
      <rect x="5" y="5" width="14" height="14" rx="1" />
    </LineIcon>
  );
}
