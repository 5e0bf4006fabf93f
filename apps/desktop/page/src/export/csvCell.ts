// Leading white space and zero-width characters that a spreadsheet skips before a formula.
const LEADING_BLANKS = /^[\s\u200B-\u200D\u2060\uFEFF]*/;
const FORMULA_STARTS = new Set(['=', '+', '-', '@', '\uFF1D', '\uFF0B', '\uFF0D', '\uFF20']);

function looksLikeFormula(text: string): boolean {
  if (/^[\t\r\n]/.test(text)) return true;
  const rest = text.slice(LEADING_BLANKS.exec(text)![0].length);
  return rest !== '' && FORMULA_STARTS.has(rest[0]);
}

/** One CSV cell: guarded against spreadsheet formulas, quoted when it needs to be. */
export function csvCell(value: unknown): string {
  let text = value === null || value === undefined ? '' : String(value);
  if (looksLikeFormula(text)) text = "'" + text;
  if (/[",\r\n]/.test(text)) text = '"' + text.replace(/"/g, '""') + '"';
  return text;
}
