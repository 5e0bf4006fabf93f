import { LineIcon } from './LineIcon';

export interface SearchIconProps {
  size?: number;
}

export function SearchIcon({ size = 16 }: SearchIconProps) {
  return (
    <LineIcon size={size}>
      <circle cx="11" cy="11" r="6" />
      <path d="M20 20l-4.5-4.5" />
    </LineIcon>
  );
}
