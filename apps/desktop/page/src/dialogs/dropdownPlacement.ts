export interface MenuPlacement {
  above: boolean;
  /** Height limit in pixels, or null for none. */
  maxHeight: number | null;
}

export interface Band {
  top: number;
  bottom: number;
}

const GAP = 4;
const MIN_HEIGHT = 64;
const CLIPPING = ['auto', 'scroll', 'hidden', 'clip'];

/** The part of the window in which a list under `control` can be seen. */
export function visibleBand(control: Element): Band {
  const band: Band = { top: 0, bottom: window.innerHeight };
  for (
    let element = control.parentElement;
    element && element !== document.body && element !== document.documentElement;
    element = element.parentElement
  ) {
    const style = window.getComputedStyle(element);
    if (!CLIPPING.includes(style.overflowY) && !CLIPPING.includes(style.overflow)) continue;
    const rect = element.getBoundingClientRect();
    band.top = Math.max(band.top, rect.top);
    band.bottom = Math.min(band.bottom, rect.bottom);
  }
  return band;
}

/** Below when the list fits there; otherwise on the roomier side, limited to that room. */
export function menuPlacement(trigger: Band, band: Band, listHeight: number): MenuPlacement {
  const below = band.bottom - trigger.bottom - GAP;
  const above = trigger.top - band.top - GAP;
  if (listHeight <= below) return { above: false, maxHeight: null };
  const useAbove = above > below;
  const room = useAbove ? above : below;
  return {
    above: useAbove,
    maxHeight: listHeight > room ? Math.max(MIN_HEIGHT, Math.floor(room)) : null,
  };
}
