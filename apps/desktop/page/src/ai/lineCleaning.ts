// Cleaning of one capture line: list markers and leading connectives.

const BULLET = /^[-*]\s+/u;
const NUMBERED = /^\d+[.)]\s+/u;
const CONNECTIVE = /^(?:also|plus|then)\s+/iu;

const isDigit = (c: number): boolean => c >= 0x30 && c <= 0x39;
/** The code of the first character of a text; -1 for the empty text. */
export const firstCode = (text: string): number => (text.length > 0 ? text.charCodeAt(0) : -1);
// The first letters a connective can start with, in either case.
const CONNECTIVE_STARTS = new Set([0x61, 0x41, 0x70, 0x50, 0x74, 0x54]);

/** Trims and drops a leading "- ", "* ", "1. " or "1) ". */
export function stripListMarker(text: string): string {
  let out = text.trim();
  // Each pattern needs its first character; most lines start with neither.
  const first = firstCode(out);
  if (first === 0x2d || first === 0x2a) out = out.replace(BULLET, '');
  if (isDigit(firstCode(out))) out = out.replace(NUMBERED, '');
  return out === text ? text : out.trim();
}

/** The line cleaner of the capture flow: list marker, then a leading "also", "plus" or "then". */
export function cleanTaskLine(text: string): string {
  const line = stripListMarker(typeof text === 'string' ? text : '');
  const first = firstCode(line);
  return first > 0x7f || CONNECTIVE_STARTS.has(first) ? line.replace(CONNECTIVE, '') : line;
}
