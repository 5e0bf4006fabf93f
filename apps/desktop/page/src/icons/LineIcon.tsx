import type { ReactNode } from 'react';

export interface LineIconProps {
  size: number;
  strokeWidth?: number | string;
  className?: string;
  children: ReactNode;
}

// The frame every line icon shares: a 24-unit box stroked in the current text colour,
// hidden from screen readers.
export function LineIcon({ size, strokeWidth = 1.75, className, children }: LineIconProps) {
  return (
    <svg
      className={className}
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth={strokeWidth}
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      {children}
    </svg>
  );
}
