import { LineIcon } from './LineIcon';

export interface RedoIconProps {
  size?: number;
}

export function RedoIcon({ size = 16 }: RedoIconProps) {
  return (
    <LineIcon size={size}>
      <path d="M15 14l5-5-5-5" />
      <path d="M20 9H9a5 5 0 0 0 0 10h3" />
    </LineIcon>
  );
}
