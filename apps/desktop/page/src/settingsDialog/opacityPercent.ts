export const minOpacityPercent = 70;
export const maxOpacityPercent = 100;
const defaultOpacity = 0.97;

// The window opacity setting as a whole percent.
export function opacityPercent(matrixOpacity: number | null | undefined): number {
  const value =
    typeof matrixOpacity === 'number' && Number.isFinite(matrixOpacity)
      ? matrixOpacity
      : defaultOpacity;
  return Math.round(value * 100);
}

export function opacityFromPercent(percent: number): number {
  const clamped = Math.min(maxOpacityPercent, Math.max(minOpacityPercent, Math.round(percent)));
  return clamped / 100;
}
