// Cleaning of one capture line: list markers and leading connectives.

/** Trims and drops a leading "- ", "* ", "1. " or "1) ". */
export function stripListMarker(text: string): string {
  return text
    .trim()
    .replace(/^[-*]\s+/u, '')
    .replace(/^\d+[.)]\s+/u, '')
    .trim();
}

/** The line cleaner of the capture flow: list marker, then a leading "also", "plus" or "then". */
export function cleanTaskLine(text: string): string {
  return stripListMarker(typeof text === 'string' ? text : '').replace(
    /^(?:also|plus|then)\s+/iu,
    '',
  );
}
