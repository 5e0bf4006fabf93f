export type TextParams = Readonly<Record<string, unknown>>;

const placeholderPattern = /\{(\w+)\}/g;

// One pass: replaced values are never scanned again, and only own properties count.
export function fillPlaceholders(text: string, params?: TextParams | null): string {
  if (!params) return text;
  return text.replace(placeholderPattern, (whole, name: string) =>
    Object.prototype.hasOwnProperty.call(params, name) ? String(params[name]) : whole,
  );
}
