import type { Quadrant } from './types';
import { textOf } from './text';

export const DO_FIRST = 1;
export const SCHEDULE = 2;
export const DELEGATE = 3;
export const ELIMINATE = 4;

const NUMBER_TEXT = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/;

/** 'Q3', ' 3 ', 3 and '3.0' give 3; anything that is not 1..4 gives 4. */
export function parseQuadrant(value: unknown): Quadrant {
  if (value === 1 || value === 2 || value === 3 || value === 4) return value;
  const text = textOf(value).trim().replace(/^[qQ]/, '').trim();
  if (!NUMBER_TEXT.test(text)) return ELIMINATE;
  const n = Number(text);
  return Number.isInteger(n) && n >= 1 && n <= 4 ? (n as Quadrant) : ELIMINATE;
}
