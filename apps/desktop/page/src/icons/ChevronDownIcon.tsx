import { LineIcon } from './LineIcon';

export interface ChevronDownIconProps {
  size?: number;
  className?: string;
}

export function ChevronDownIcon({ size = 14, className }: ChevronDownIconProps) {
  return (
    <LineIcon size={size} className={className}>
      <path d="M6 9l6 6 6-6" />
    </LineIcon>
  );
}
