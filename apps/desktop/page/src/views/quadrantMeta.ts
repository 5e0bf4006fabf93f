import type { Quadrant } from '@quillmark/core';
import type { CSSProperties } from 'react';
import { translate } from '../texts';

export interface QuadrantMetaEntry {
  readonly id: Quadrant;
  /** The action name ("Do First"), read from the catalogue at every use. */
  readonly action: string;
  /** The quadrant's long label ("Urgent & Important"), read at every use. */
  readonly label: string;
  readonly actionKey: string;
  readonly labelKey: string;
  readonly accent: string;
  /** The theme variable that paints this quadrant. */
  readonly color: string;
}

function entry(id: Quadrant, accent: string): QuadrantMetaEntry {
  const actionKey = `quadrant.${id}.action`;
  const labelKey = `quadrant.${id}.label`;
  return Object.freeze({
    id,
    get action() {
      return translate(actionKey);
    },
    get label() {
      return translate(labelKey);
    },
    actionKey,
    labelKey,
    accent,
    color: `var(--q${id})`,
  });
}

export const quadrantMeta: Readonly<Record<Quadrant, QuadrantMetaEntry>> = Object.freeze({
  1: entry(1, '#FF6B6B'),
  2: entry(2, '#4ECDC4'),
  3: entry(3, '#FFB347'),
  4: entry(4, '#95E1D3'),
});

export const QUADRANTS: readonly Quadrant[] = Object.freeze([1, 2, 3, 4] as Quadrant[]);

/** The inline style that hands a quadrant's colour to the stylesheet as `--q`. */
export function quadrantStyle(quadrant: Quadrant, extra?: CSSProperties): CSSProperties {
  return { ...extra, ['--q' as string]: quadrantMeta[quadrant].color } as CSSProperties;
}
