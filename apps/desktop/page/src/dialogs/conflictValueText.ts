import { translate } from '../texts';

const CELL_LIMIT = 240;

// The text of one compared field in the conflict-copy table.
export function conflictValueText(field: string, value: unknown, t = translate): string {
  if (field === 'quadrant') {
    return Number.isInteger(value) && (value as number) >= 1 && (value as number) <= 4
      ? t(`quadrant.${value as number}.action`)
      : '';
  }
  if (field === 'completed') return value ? t('common.yes') : t('common.no');
  if (field === 'tags') {
    return Array.isArray(value) ? value.map((tag) => `#${String(tag)}`).join(' ') : '';
  }
  const text = value === undefined || value === null ? '' : String(value);
  return text.length > CELL_LIMIT ? `${text.slice(0, CELL_LIMIT)}…` : text;
}
