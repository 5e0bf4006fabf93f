import { LineIcon } from './LineIcon';

export interface ReopenIconProps {
  size?: number;
}

export function ReopenIcon({ size = 16 }: ReopenIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M4 12a8 8 0 1 0 2.3-5.7" />
      <path d="M4 4v4h4" />
    </LineIcon>
  );
}
