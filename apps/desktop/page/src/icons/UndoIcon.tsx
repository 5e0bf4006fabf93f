import { LineIcon } from './LineIcon';

export interface UndoIconProps {
  size?: number;
}

export function UndoIcon({ size = 16 }: UndoIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M9 14L4 9l5-5" />
      <path d="M4 9h11a5 5 0 0 1 0 10h-3" />
    </LineIcon>
  );
}
