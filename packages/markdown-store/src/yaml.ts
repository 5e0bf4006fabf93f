// The small YAML subset of task front matter: block mappings, scalar lists, block scalars.
import type { YamlMapping, YamlValue } from '@quillmark/core';
import { isPlainObject } from '@quillmark/core';
import { VaultMessageError } from './messages';

export const YAML_DEPTH_LIMIT = 32;

const tooDeep = (): VaultMessageError =>
  new VaultMessageError('tooDeep', { limit: String(YAML_DEPTH_LIMIT) });

/** Sets a key as an own entry, also for names such as "__proto__". */
export function setEntry(mapping: YamlMapping, key: string, value: YamlValue): void {
  if (key === '__proto__') {
    Object.defineProperty(mapping, key, {
      value,
      enumerable: true,
      writable: true,
      configurable: true,
    });
  } else {
    mapping[key] = value;
  }
}

export interface KeyLine {
  key: string;
  value: string;
}

/** Whether a UTF-16 unit is white space as String.prototype.trim sees it. */
export function isSpace(code: number): boolean {
  if (code === 32 || (code >= 9 && code <= 13)) return true;
  if (code < 160) return false;
  return (
    code === 160 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/** The index of the first character that is not white space (the length for a blank line). */
function contentStart(line: string): number {
  let i = 0;
  while (i < line.length && isSpace(line.charCodeAt(i))) i += 1;
  return i;
}

const HASH = 35;
const DASH = 45;
const SPACE = 32;

/** The index of the colon that ends the key of a key line, or -1 for other lines. */
function keyColon(line: string, start: number): number {
  if (start >= line.length) return -1;
  const first = line.charCodeAt(start);
  if (first === HASH) return -1;
  if (first === DASH && line.charCodeAt(start + 1) === SPACE) return -1;
  for (let i = line.indexOf(':', start); i >= 0; i = line.indexOf(':', i + 1)) {
    if (i + 1 === line.length || isSpace(line.charCodeAt(i + 1))) return i;
  }
  return -1;
}

function keyLineAt(line: string, start: number): KeyLine | null {
  const colon = keyColon(line, start);
  if (colon < 0) return null;
  return { key: line.slice(start, colon).trimEnd(), value: line.slice(colon + 1).trim() };
}

/** The key and value of a key line, or null for a line that is not one. */
export function keyLine(line: string): KeyLine | null {
  return keyLineAt(line, contentStart(line));
}

/** The end of a quoted scalar that starts at `start`, just after its closing quote, or -1. */
function quotedEnd(text: string, start: number): number {
  const quote = text[start];
  for (let i = start + 1; i < text.length; i += 1) {
    if (quote === '"' && text[i] === '\\') {
      i += 1;
    } else if (text[i] === quote) {
      if (quote === "'" && text[i + 1] === "'") i += 1;
      else return i + 1;
    }
  }
  return -1;
}

/**
 * Where the comment of a value begins: a "#" at its start or after white space, outside
 * quotes; -1 when it has none. As in YAML, "C#" and "a#b" hold no comment.
 */
function commentStart(value: string): number {
  const first = value[0];
  if (first === '"' || first === "'") {
    const end = quotedEnd(value, 0);
    if (end > 0) {
      let at = end;
      while (at < value.length && isSpace(value.charCodeAt(at))) at += 1;
      if (at === value.length) return -1;
      if (at > end && value.charCodeAt(at) === HASH) return at;
    }
  }
  const flow = first === '[' || first === '{';
  for (let i = 0; i < value.length; i += 1) {
    const c = value[i];
    if (flow && (c === '"' || c === "'")) {
      const end = quotedEnd(value, i);
      if (end < 0) return -1;
      i = end - 1;
    } else if (c === '#' && (i === 0 || isSpace(value.charCodeAt(i - 1)))) {
      return i;
    }
  }
  return -1;
}

export interface ValueAndComment {
  /** The value without its comment, trimmed. */
  value: string;
  /** The comment with the white space before it, exactly as written; empty when none. */
  comment: string;
}

/** Splits the text after a key's colon (or after a list item's "- ") into value and comment. */
export function splitComment(rest: string): ValueAndComment {
  const start = contentStart(rest);
  const text = rest.slice(start);
  const at = commentStart(text);
  if (at < 0) return { value: text.trim(), comment: '' };
  if (at === 0) return { value: '', comment: start > 0 ? rest : ` ${rest}` };
  const value = text.slice(0, at).trimEnd();
  return { value, comment: text.slice(value.length) };
}

/**
 * The comment at the end of a key line or list item line, with the white space before it;
 * empty for other lines and lines without one.
 */
export function lineComment(line: string): string {
  const start = contentStart(line);
  if (line.charCodeAt(start) === DASH && line.charCodeAt(start + 1) === SPACE) {
    return splitComment(line.slice(start + 2)).comment;
  }
  const colon = keyColon(line, start);
  return colon < 0 ? '' : splitComment(line.slice(colon + 1)).comment;
}

const indentOf = contentStart;
const isBlank = (line: string): boolean => contentStart(line) === line.length;

const NUMBER = /^-?\d+(\.\d+)?$/;

export function readYamlScalar(text: string): YamlValue {
  const first = text.charCodeAt(0);
  if (first === 34 /* " */ && text.length >= 2 && text.endsWith('"')) {
    try {
      const parsed: unknown = JSON.parse(text);
      if (typeof parsed === 'string') return parsed;
    } catch {
      // Not a JSON string: the text between the quotes stands.
    }
    return text.slice(1, -1);
  }
  if (first === 39 /* ' */ && text.length >= 2 && text.endsWith("'")) {
    return text.slice(1, -1).replace(/''/g, "'");
  }
  if (first === DASH || (first >= 48 && first <= 57)) {
    return NUMBER.test(text) ? Number(text) : text;
  }
  switch (text) {
    case '[]':
      return [];
    case '{}':
      return {};
    case 'null':
    case '~':
      return null;
    case 'true':
      return true;
    case 'false':
      return false;
    default:
      return text;
  }
}

const BLOCK_INDICATOR = /^([|>])([+-]?)\d*$|^([|>])\d+([+-])$/;

function blockScalarText(lines: string[], style: string, chomp: string): string {
  const indents = lines.filter((l) => !isBlank(l)).map(indentOf);
  const common = indents.length > 0 ? Math.min(...indents) : 0;
  const cleaned = lines.map((l) => (isBlank(l) ? '' : l.slice(common)));
  while (cleaned.length > 0 && cleaned[cleaned.length - 1] === '') cleaned.pop();
  let text: string;
  if (style === '|') {
    text = cleaned.join('\n');
  } else {
    text = '';
    let afterBreak = true;
    for (const line of cleaned) {
      if (line === '') {
        text += '\n';
        afterBreak = true;
      } else {
        text += afterBreak ? line : ' ' + line;
        afterBreak = false;
      }
    }
  }
  return chomp === '+' ? text + '\n' : text;
}

interface Open {
  container: YamlMapping | YamlValue[];
  indent: number;
}

/** Reads front-matter text into a mapping. Fails only when it nests too deep. */
export function parseYamlSubset(text: string): YamlMapping {
  const root: YamlMapping = {};
  const stack: Open[] = [{ container: root, indent: -1 }];
  const lines = (text.includes('\r') ? text.replace(/\r\n/g, '\n') : text).split('\n');
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    const indent = contentStart(line);
    if (indent === line.length || line.charCodeAt(indent) === HASH) {
      i += 1;
      continue;
    }
    while (stack.length > 1 && indent <= stack[stack.length - 1].indent) stack.pop();
    if (stack.length === 1 && indent > 0) {
      i += 1;
      continue;
    }
    const top = stack[stack.length - 1].container;
    if (line.charCodeAt(indent) === DASH && line.charCodeAt(indent + 1) === SPACE) {
      if (Array.isArray(top)) top.push(readYamlScalar(splitComment(line.slice(indent + 2)).value));
      i += 1;
      continue;
    }
    const colon = Array.isArray(top) ? -1 : keyColon(line, indent);
    if (colon < 0) {
      i += 1;
      continue;
    }
    let keyEnd = colon;
    while (keyEnd > indent && isSpace(line.charCodeAt(keyEnd - 1))) keyEnd -= 1;
    const key = line.slice(indent, keyEnd);
    const value = splitComment(line.slice(colon + 1)).value;
    const block =
      value !== '' && (value[0] === '|' || value[0] === '>') ? BLOCK_INDICATOR.exec(value) : null;
    if (block) {
      let j = i + 1;
      while (j < lines.length && (isBlank(lines[j]) || indentOf(lines[j]) > indent)) j += 1;
      const style = block[1] ?? block[3];
      const chomp = block[2] ?? block[4] ?? '';
      setEntry(top as YamlMapping, key, blockScalarText(lines.slice(i + 1, j), style, chomp));
      i = j;
      continue;
    }
    if (value !== '') {
      setEntry(top as YamlMapping, key, readYamlScalar(value));
      i += 1;
      continue;
    }
    if (stack.length >= YAML_DEPTH_LIMIT) throw tooDeep();
    let next = i + 1;
    while (next < lines.length && isBlank(lines[next])) next += 1;
    let opensList = false;
    if (next < lines.length) {
      const at = contentStart(lines[next]);
      opensList = lines[next].charCodeAt(at) === DASH && lines[next].charCodeAt(at + 1) === SPACE;
    }
    const container: YamlMapping | YamlValue[] = opensList ? [] : {};
    setEntry(top as YamlMapping, key, container);
    stack.push({ container, indent });
    i += 1;
  }
  return root;
}

const RESERVED_WORD = /^(true|false|yes|no|on|off|y|n|null|~)$/i;
const NUMBER_LIKE =
  /^[-+]?(\d[\d_]*(\.\d*)?|\.\d+)([eE][-+]?\d+)?$|^0x[0-9a-f]+$|^0o[0-7]+$|^[-+]?\.(inf|nan)$/i;
const SPECIAL_START = /^[-?:,[\]{}#&*!|>'"%@`]/;

function needsQuotes(text: string): boolean {
  return (
    /[:#\n\r]/.test(text) ||
    /^\s|\s$/.test(text) ||
    RESERVED_WORD.test(text) ||
    NUMBER_LIKE.test(text) ||
    SPECIAL_START.test(text)
  );
}

/** The written form of one scalar. */
export function yamlScalarText(value: unknown): string {
  if (value === null || value === undefined || value === '') return 'null';
  if (typeof value === 'boolean') return value ? 'true' : 'false';
  if (typeof value === 'number') return Number.isFinite(value) ? String(value) : 'null';
  const text = String(value);
  return needsQuotes(text) ? JSON.stringify(text) : text;
}

/** The lines of a mapping, each key at the given indent. */
export function writeYamlBlock(mapping: YamlMapping, indent = 0, level = 1): string[] {
  if (level > YAML_DEPTH_LIMIT) throw tooDeep();
  const pad = ' '.repeat(indent);
  const lines: string[] = [];
  for (const [key, value] of Object.entries(mapping)) {
    if (Array.isArray(value)) {
      if (value.length === 0) {
        lines.push(`${pad}${key}: []`);
      } else {
        lines.push(`${pad}${key}:`);
        for (const item of value) lines.push(`${pad}  - ${yamlScalarText(item)}`);
      }
    } else if (isPlainObject(value)) {
      if (Object.keys(value).length === 0) {
        lines.push(`${pad}${key}: {}`);
      } else {
        lines.push(`${pad}${key}:`);
        lines.push(...writeYamlBlock(value as YamlMapping, indent + 2, level + 1));
      }
    } else {
      lines.push(`${pad}${key}: ${yamlScalarText(value)}`);
    }
  }
  return lines;
}
