import { useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import { ESTIMATED_ROW_HEIGHT, type RowView } from './rowWindow';

const ROW = '[data-row-index]';

function initialView(): RowView {
  const height = typeof window === 'undefined' ? 800 : window.innerHeight || 800;
  return { scrollTop: 0, viewportHeight: height, rowHeight: ESTIMATED_ROW_HEIGHT };
}

// The distance from one row's top to the next, from rows rendered next to each other.
function measuredPitch(scroll: HTMLElement): number | null {
  const rows = Array.from(scroll.querySelectorAll<HTMLElement>(ROW));
  let sum = 0;
  let pairs = 0;
  for (let at = 0; at + 1 < rows.length; at += 1) {
    const a = Number(rows[at].getAttribute('data-row-index'));
    const b = Number(rows[at + 1].getAttribute('data-row-index'));
    if (b !== a + 1) continue;
    sum += rows[at + 1].getBoundingClientRect().top - rows[at].getBoundingClientRect().top;
    pairs += 1;
  }
  const pitch = pairs > 0 ? sum / pairs : 0;
  return pitch > 4 ? pitch : null;
}

// The scroll position, height and row pitch of a scrolling list, followed while the list is long
// enough to be windowed; re-rendered at most once per animation frame.
export function useRowWindow(scroll: RefObject<HTMLElement | null>, windowed: boolean): RowView {
  const [view, setView] = useState<RowView>(initialView);

  useEffect(() => {
    const element = scroll.current;
    if (!windowed || !element) return undefined;
    let frame = 0;
    const read = () => {
      frame = 0;
      setView((previous) => {
        const scrollTop = element.scrollTop;
        const viewportHeight = element.clientHeight || previous.viewportHeight;
        return scrollTop === previous.scrollTop && viewportHeight === previous.viewportHeight
          ? previous
          : { ...previous, scrollTop, viewportHeight };
      });
    };
    const schedule = () => {
      if (frame === 0) frame = requestAnimationFrame(read);
    };
    read();
    element.addEventListener('scroll', schedule, { passive: true });
    const resize = typeof ResizeObserver === 'function' ? new ResizeObserver(schedule) : null;
    resize?.observe(element);
    return () => {
      if (frame !== 0) cancelAnimationFrame(frame);
      element.removeEventListener('scroll', schedule);
      resize?.disconnect();
    };
  }, [scroll, windowed]);

  useLayoutEffect(() => {
    const element = scroll.current;
    if (!windowed || !element) return;
    const pitch = measuredPitch(element);
    if (pitch !== null && Math.abs(pitch - view.rowHeight) > 1) {
      setView((previous) => ({ ...previous, rowHeight: pitch }));
    }
  });

  return view;
}
