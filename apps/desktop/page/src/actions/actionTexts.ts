import { matrixDisplayName, matrixIdSlug, type MatrixProfile } from '@quillmark/core';
import type { TranslateFn } from '../texts';

export const UNDO_SHORTCUT = 'Ctrl+Z';

function isQuadrantNumber(value: unknown): value is 1 | 2 | 3 | 4 {
  return value === 1 || value === 2 || value === 3 || value === 4;
}

// The quadrant's action text, or the fallback when the value names no quadrant.
export function quadrantText(t: TranslateFn, quadrant: unknown, fallbackKey: string): string {
  const n = typeof quadrant === 'string' ? Number(quadrant) : quadrant;
  return isQuadrantNumber(n) ? t(`quadrant.${n}.action`) : t(fallbackKey);
}

export function matrixName(t: TranslateFn, profiles: readonly MatrixProfile[], id: string): string {
  const slug = matrixIdSlug(id);
  const profile = profiles.find((p) => p.id === slug);
  return matrixDisplayName(profile, t('matrix.defaultName')) || slug;
}
