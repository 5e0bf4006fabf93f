// The minus or plus sign of the opacity step buttons.
export function OpacityStepIcon({ kind }: { kind: 'minus' | 'plus' }) {
  return (
    <svg
      width="14"
      height="14"
      viewBox="0 0 16 16"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.75"
      strokeLinecap="round"
      aria-hidden="true"
      focusable="false"
    >
      <path d={kind === 'minus' ? 'M3 8h10' : 'M3 8h10M8 3v10'} />
    </svg>
  );
}
