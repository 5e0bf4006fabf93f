// Writing known keys into an existing front matter while keeping everything else as written.
import type { YamlMapping } from '@quillmark/core';
import { keyLine, lineComment, splitComment, writeYamlBlock } from './yaml';

interface Block {
  key: string | null;
  lines: string[];
}

/** Splits front-matter text into top-level blocks, each led by a key line where it has one. */
export function frontmatterBlocks(text: string): Block[] {
  const blocks: Block[] = [];
  if (text === '') return blocks;
  for (const line of text.replace(/\r\n/g, '\n').split('\n')) {
    const last = blocks[blocks.length - 1];
    const entry = /^\s/.test(line) ? null : keyLine(line);
    if (entry) {
      blocks.push({ key: entry.key, lines: [line] });
    } else if (line.trim() === '' || /^\s/.test(line)) {
      if (last) last.lines.push(line);
      else blocks.push({ key: null, lines: [line] });
    } else if (last && last.key === null) {
      last.lines.push(line);
    } else {
      blocks.push({ key: null, lines: [line] });
    }
  }
  return blocks;
}

const entryLines = (key: string, value: YamlMapping[string]): string[] => {
  const single: YamlMapping = {};
  Object.defineProperty(single, key, {
    value,
    enumerable: true,
    writable: true,
    configurable: true,
  });
  return writeYamlBlock(single);
};

/** What a line of a block is, for finding its rewritten form: indent, then key or item. */
function lineSlot(line: string): string | null {
  const indent = line.length - line.trimStart().length;
  const trimmed = line.slice(indent);
  if (trimmed.startsWith('- ')) return `${indent}-${splitComment(trimmed.slice(2)).value}`;
  const entry = keyLine(line);
  return entry ? `${indent}:${entry.key}` : null;
}

/**
 * The new lines of a known key with the comments of the old lines kept: a comment stays on
 * the line of the same key (or list item) at the same depth; the comment of the key line
 * itself always stays on the first line.
 */
function keepComments(oldLines: string[], newLines: string[]): string[] {
  const comments = new Map<string, string>();
  oldLines.forEach((line, index) => {
    const comment = lineComment(line);
    if (comment === '') return;
    const slot = index === 0 ? 'first' : lineSlot(line);
    if (slot !== null && !comments.has(slot)) comments.set(slot, comment);
  });
  if (comments.size === 0) return newLines;
  return newLines.map((line, index) => {
    const slot = index === 0 ? 'first' : lineSlot(line);
    const comment = slot === null ? undefined : comments.get(slot);
    if (comment === undefined) return line;
    comments.delete(slot as string);
    return line + comment;
  });
}

const sameLines = (a: string[], b: string[]): boolean =>
  a.length === b.length && a.every((line, at) => line === b[at]);

/**
 * The front-matter text for the given values: known keys are written at their place in the
 * file with the comments at the ends of their lines, unknown blocks and comment lines are
 * copied as they were, new keys are appended. A known key that the file holds once is copied
 * as it was when `unchanged` says the file's value reads as the new one.
 */
export function mergeFrontmatter(
  fileText: string,
  values: YamlMapping,
  fileParsed: YamlMapping = {},
  unchanged: (key: string) => boolean = () => false,
): string {
  const out: string[] = [];
  const written = new Set<string>();
  const blocks = frontmatterBlocks(fileText ?? '');
  const counts = new Map<string | null, number>();
  for (const block of blocks) counts.set(block.key, (counts.get(block.key) ?? 0) + 1);
  for (const block of blocks) {
    if (block.key === null || !Object.hasOwn(values, block.key)) {
      out.push(...block.lines);
    } else if (!written.has(block.key)) {
      const lines = keepComments(block.lines, entryLines(block.key, values[block.key]));
      const keep =
        !sameLines(lines, block.lines) && counts.get(block.key) === 1 && unchanged(block.key);
      out.push(...(keep ? block.lines : lines));
      written.add(block.key);
    }
  }
  for (const key of Object.keys(values)) {
    if (!written.has(key)) out.push(...entryLines(key, values[key]));
  }
  const inFile = new Set(blocks.map((b) => b.key));
  for (const key of Object.keys(fileParsed)) {
    if (!Object.hasOwn(values, key) && !inFile.has(key))
      out.push(...entryLines(key, fileParsed[key]));
  }
  return out.join('\n').replace(/\n+$/, '');
}
