import { LineIcon } from './LineIcon';

export interface EditIconProps {
  size?: number;
}

export function EditIcon({ size = 16 }: EditIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M4 20h4L19 9l-4-4L4 16z" />
    </LineIcon>
  );
}
