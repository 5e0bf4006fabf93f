import { Fragment, type ReactNode } from 'react';

const placeholderPattern = /\{(\w+)\}/g;

// Cuts a text at its placeholders; each becomes the element given for its name.
export function splitRichText(
  text: string,
  parts: Readonly<Record<string, ReactNode>> = {},
): ReactNode[] {
  const pieces: ReactNode[] = [];
  let last = 0;
  for (const match of text.matchAll(placeholderPattern)) {
    const index = match.index ?? 0;
    if (index > last) pieces.push(text.slice(last, index));
    const name = match[1];
    const element = Object.prototype.hasOwnProperty.call(parts, name) ? parts[name] : undefined;
    pieces.push(
      element === undefined ? match[0] : <Fragment key={`${name}-${index}`}>{element}</Fragment>,
    );
    last = index + match[0].length;
  }
  if (last < text.length) pieces.push(text.slice(last));
  return pieces;
}
