// Whether a text a model gave back really comes from the capture.
import { foldText } from '@quillmark/core';

const tokensOf = (text: string): string[] => foldText(text).match(/[\p{L}\p{N}]+/gu) ?? [];

/** A test of one text: at most a fifth of its tokens may be foreign to the capture. */
export function captureCoverageTest(capture: string): (text: string) => boolean {
  const tokens = new Set(tokensOf(capture));
  const prefixes = new Set<string>();
  for (const token of tokens) {
    for (let end = 2; end <= token.length; end += 1) prefixes.add(token.slice(0, end));
  }
  return (text) => {
    const own = tokensOf(typeof text === 'string' ? text : '');
    if (own.length === 0) return false;
    const foreign = own.filter((t) => !tokens.has(t) && !(t.length >= 2 && prefixes.has(t))).length;
    return foreign <= Math.floor(own.length / 5);
  };
}
