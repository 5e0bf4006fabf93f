import { LineIcon } from './LineIcon';

export interface NotesIconProps {
  size?: number;
}

export function NotesIcon({ size = 16 }: NotesIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M6 4h12v16H6z" />
      <path d="M9 9h6M9 13h6M9 17h3" />
    </LineIcon>
  );
}
