import { LineIcon } from './LineIcon';

export interface CalendarIconProps {
  size?: number;
}

export function CalendarIcon({ size = 16 }: CalendarIconProps) {
  return (
    <LineIcon size={size}>
      <rect x="4" y="6" width="16" height="14" rx="1" />
      <path d="M4 10h16M9 3v5M15 3v5" />
    </LineIcon>
  );
}
