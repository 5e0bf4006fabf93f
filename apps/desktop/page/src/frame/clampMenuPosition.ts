export const MENU_MARGIN = 8;
export const MENU_GUESS = { width: 190, height: 230 } as const;

export interface MenuPoint {
  x: number;
  y: number;
}

function finite(value: number | null | undefined): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : MENU_MARGIN;
}

// Keeps a menu of the given size inside the window, 8 px from every edge where it fits.
export function clampMenuPosition(
  x: number | null | undefined,
  y: number | null | undefined,
  width: number,
  height: number,
  viewport: { width: number; height: number } = {
    width: window.innerWidth,
    height: window.innerHeight,
  },
): MenuPoint {
  return {
    x: Math.max(MENU_MARGIN, Math.min(finite(x), viewport.width - width - MENU_MARGIN)),
    y: Math.max(MENU_MARGIN, Math.min(finite(y), viewport.height - height - MENU_MARGIN)),
  };
}
