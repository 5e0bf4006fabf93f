/** The pause before a checked task completes, so its animation can play; none with reduced motion. */
export function completionDelayMs(): number {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return 220;
  try {
    return window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 0 : 220;
  } catch {
    return 220;
  }
}
