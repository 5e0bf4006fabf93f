import { LineIcon } from './LineIcon';

export interface FolderIconProps {
  size?: number;
}

export function FolderIcon({ size = 16 }: FolderIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M3 6h6l2 2h10v11H3z" />
    </LineIcon>
  );
}
