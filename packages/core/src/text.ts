// Small readers of loose values.

/** The text of a value: empty for null or absent, else its text form. */
export function textOf(value: unknown): string {
  if (value === null || value === undefined) return '';
  return String(value);
}

export function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The value when it is a finite number, else the fallback. */
export function finiteOr(value: unknown, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback;
}
