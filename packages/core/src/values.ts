import type { Priority } from './types';
import { textOf } from './text';

const PRIORITIES: readonly string[] = ['low', 'normal', 'high'];

export function normalizePriority(value: unknown): Priority {
  const text = textOf(value).toLowerCase();
  if (text === '') return 'normal';
  return PRIORITIES.includes(text) ? (text as Priority) : 'normal';
}

const MATRIX_ID_MAX = 48;

function slugOf(text: string): string {
  return text
    .trim()
    .toLowerCase()
    .replace(/[^a-z0-9_-]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, MATRIX_ID_MAX);
}

const CLEAN_SLUG = /^[a-z0-9_][a-z0-9_-]{0,47}$/;

export function matrixIdSlug(value: unknown): string {
  const text = textOf(value);
  if (CLEAN_SLUG.test(text) && !text.endsWith('-')) return text;
  return slugOf(text) || 'general';
}

export function customMatrixSlug(name: unknown): string {
  return slugOf(foldText(textOf(name))) || 'matrix';
}

const FOLDS: Record<string, string> = {
  ı: 'i',
  İ: 'i',
  ß: 'ss',
  æ: 'ae',
  Æ: 'ae',
  ø: 'o',
  Ø: 'o',
  ł: 'l',
  Ł: 'l',
  đ: 'd',
  Đ: 'd',
  œ: 'oe',
  Œ: 'oe',
  þ: 'th',
  Þ: 'th',
};

/** Folds a text for matching: special letters spelled out, accents dropped, lower case. */
export function foldText(text: unknown): string {
  return textOf(text)
    .replace(/[ıİßæÆøØłŁđĐœŒþÞ]/g, (c) => FOLDS[c])
    .normalize('NFKD')
    .replace(/\p{M}/gu, '')
    .toLowerCase();
}

const TAG_MAX_LENGTH = 32;
const TAG_MAX_COUNT = 12;

export function normalizeTags(list: unknown): string[] {
  if (!Array.isArray(list)) return [];
  const tags: string[] = [];
  const seen = new Set<string>();
  for (const element of list) {
    for (const raw of textOf(element).split(/[\s,]+/)) {
      const piece = raw.replace(/^#+/, '').trim().slice(0, TAG_MAX_LENGTH);
      if (piece === '') continue;
      const key = foldText(piece);
      if (seen.has(key)) continue;
      seen.add(key);
      tags.push(piece);
      if (tags.length >= TAG_MAX_COUNT) return tags;
    }
  }
  return tags;
}

export function tagsFromText(text: unknown): string[] {
  return normalizeTags([text]);
}

export function tagsFromInput(value: unknown): unknown[] {
  if (Array.isArray(value)) return value;
  return textOf(value)
    .split(',')
    .map((piece) => piece.trim().replace(/^#/, ''))
    .filter((piece) => piece !== '');
}

/** Joins the non-empty lines of a text with one blank. */
export function cleanTitle(text: unknown): string {
  const value = textOf(text);
  if (!/[\r\n]/.test(value)) return value.trim();
  return value
    .split(/[\r\n]+/)
    .map((line) => line.trim())
    .filter((line) => line !== '')
    .join(' ');
}
