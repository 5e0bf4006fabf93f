import { LineIcon } from './LineIcon';

export interface TagIconProps {
  size?: number;
}

export function TagIcon({ size = 16 }: TagIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M4 4h7l9 9-7 7-9-9z" />
      <circle cx="8.5" cy="8.5" r="1.2" />
    </LineIcon>
  );
}
