export interface FolderIconProps {
  size?: number;
}

export function FolderIcon({ size = 16 }: FolderIconProps) {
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
      <path d="M3 6h6l2 2h10v11H3z" />
    </svg>
  );
}
