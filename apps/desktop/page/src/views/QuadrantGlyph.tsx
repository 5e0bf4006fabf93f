import type { Quadrant } from '@quillmark/core';
import type { CSSProperties } from 'react';
import { QUADRANTS, quadrantStyle } from './quadrantMeta';

export interface QuadrantGlyphProps {
  lit?: Quadrant | null;
  size?: number;
}

// Four dots laid out 2x2 by the stylesheet; the lit quadrant (or all, when none) stands out.
export function QuadrantGlyph({ lit = null, size = 12 }: QuadrantGlyphProps) {
  const style = { ['--glyph-size' as string]: `${size}px` } as CSSProperties;
  return (
    <span
      className={size >= 16 ? 'quadrant-glyph is-large' : 'quadrant-glyph'}
      data-lit={lit ?? undefined}
      aria-hidden="true"
      style={style}
    >
      {QUADRANTS.map((q) => (
        <i
          key={q}
          className={lit === null || lit === q ? 'is-lit' : undefined}
          style={quadrantStyle(q)}
        />
      ))}
    </span>
  );
}
