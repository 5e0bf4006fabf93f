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

/** The key and value of a key line, or null for a line that is not one. */
export function keyLine(line: string): KeyLine | null {
  const text = line.trimStart();
  if (text.trim() === '' || text.startsWith('#') || text.startsWith('- ')) return null;
  for (let i = text.indexOf(':'); i >= 0; i = text.indexOf(':', i + 1)) {
    const next = text.charAt(i + 1);
    if (next === '' || /\s/.test(next)) {
      return { key: text.slice(0, i).trimEnd(), value: text.slice(i + 1).trim() };
    }
  }
  return null;
}

const indentOf = (line: string): number => line.length - line.trimStart().length;
const isBlank = (line: string): boolean => line.trim() === '';

const NUMBER = /^-?\d+(\.\d+)?$/;

export function readYamlScalar(text: string): YamlValue {
  if (text === '[]') return [];
  if (text === '{}') return {};
  if (text === 'null' || text === '~') return null;
  if (text === 'true') return true;
  if (text === 'false') return false;
  if (NUMBER.test(text)) return Number(text);
  if (text.length >= 2 && text.startsWith('"') && text.endsWith('"')) {
    try {
      const parsed: unknown = JSON.parse(text);
      if (typeof parsed === 'string') return parsed;
    } catch {
      // Not a JSON string: the text between the quotes stands.
    }
    return text.slice(1, -1);
  }
  if (text.length >= 2 && text.startsWith("'") && text.endsWith("'")) {
    return text.slice(1, -1).replace(/''/g, "'");
  }
  return text;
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
  const lines = text.replace(/\r\n/g, '\n').split('\n');
  let i = 0;
  while (i < lines.length) {
    const line = lines[i];
    const trimmed = line.trim();
    if (trimmed === '' || trimmed.startsWith('#')) {
      i += 1;
      continue;
    }
    const indent = indentOf(line);
    while (stack.length > 1 && indent <= stack[stack.length - 1].indent) stack.pop();
    if (stack.length === 1 && indent > 0) {
      i += 1;
      continue;
    }
    const top = stack[stack.length - 1].container;
    if (trimmed.startsWith('- ')) {
      if (Array.isArray(top)) top.push(readYamlScalar(trimmed.slice(2).trim()));
      i += 1;
      continue;
    }
    const entry = keyLine(line);
    if (!entry || Array.isArray(top)) {
      i += 1;
      continue;
    }
    const block = BLOCK_INDICATOR.exec(entry.value);
    if (block) {
      let j = i + 1;
      while (j < lines.length && (isBlank(lines[j]) || indentOf(lines[j]) > indent)) j += 1;
      const style = block[1] ?? block[3];
      const chomp = block[2] ?? block[4] ?? '';
      setEntry(top, entry.key, blockScalarText(lines.slice(i + 1, j), style, chomp));
      i = j;
      continue;
    }
    if (entry.value !== '') {
      setEntry(top, entry.key, readYamlScalar(entry.value));
      i += 1;
      continue;
    }
    if (stack.length >= YAML_DEPTH_LIMIT) throw tooDeep();
    let next = i + 1;
    while (next < lines.length && isBlank(lines[next])) next += 1;
    const container: YamlMapping | YamlValue[] =
      next < lines.length && lines[next].trim().startsWith('- ') ? [] : {};
    setEntry(top, entry.key, container);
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
