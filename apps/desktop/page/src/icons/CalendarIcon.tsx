export interface CalendarIconProps {
  size?: number;
}

export function CalendarIcon({ size = 16 }: CalendarIconProps) {
  return (
    <svg
      width={size}
      height={size}
      viewBox="0 0 24 24"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.75"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      focusable="false"
    >
      <rect x="4" y="6" width="16" height="14" rx="1" />
      <path d="M4 10h16M9 3v5M15 3v5" />
    </svg>
  );
}
