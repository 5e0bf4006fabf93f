import { LineIcon } from './LineIcon';

export interface FileIconProps {
  size?: number;
}

export function FileIcon({ size = 16 }: FileIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M6 3h8l4 4v14H6z" />
      <path d="M14 3v4h4" />
    </LineIcon>
  );
}
