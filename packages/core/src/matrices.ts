import type { ClockLike, MatrixProfile, Task } from './types';
import { nowIso } from './clock';
import { customMatrixSlug, matrixIdSlug } from './values';
import { isPlainObject, textOf } from './text';

export const GENERAL_MATRIX_ID = 'general';
const NAME_MAX = 40;
const ID_MAX = 48;
const TEMPLATES: readonly string[] = ['general', 'school', 'work', 'custom'];

export function generalProfile(): MatrixProfile {
  return { id: GENERAL_MATRIX_ID, name: 'General', template: 'general', createdAt: '' };
}

export function matrixTemplate(value: unknown): string {
  const text = textOf(value).toLowerCase() || 'custom';
  return TEMPLATES.includes(text) ? text : 'custom';
}

/** 'side-project' gives 'Side Project'. */
export function matrixNameFromId(id: unknown = GENERAL_MATRIX_ID): string {
  const name = textOf(id)
    .split(/[-_]+/)
    .filter((part) => part !== '')
    .map((part) => part.charAt(0).toUpperCase() + part.slice(1))
    .join(' ');
  return name || 'Matrix';
}

/** The shown name; the General profile takes the caller's catalogue text. */
export function matrixDisplayName(
  profile: Partial<MatrixProfile> | null | undefined,
  defaultName = 'General',
): string {
  if (!profile) return '';
  if (profile.id === GENERAL_MATRIX_ID && profile.name === 'General') return defaultName;
  return textOf(profile.name);
}

const firstText = (...values: unknown[]): string => {
  for (const value of values) {
    const text = textOf(value);
    if (text !== '') return text;
  }
  return '';
};

export function profilesFromSettings(list: unknown): MatrixProfile[] {
  const profiles = [generalProfile()];
  if (!Array.isArray(list)) return profiles;
  const ids = new Set([GENERAL_MATRIX_ID]);
  for (const element of list) {
    if (!isPlainObject(element)) continue;
    const id = matrixIdSlug(firstText(element.id, element.matrix_id, element.name));
    if (ids.has(id)) continue;
    ids.add(id);
    const name = firstText(element.name, element.label).trim() || matrixNameFromId(id);
    profiles.push({
      id,
      name: name.slice(0, NAME_MAX),
      template: matrixTemplate(firstText(element.template, element.type)),
      createdAt: firstText(element.createdAt, element.created_at),
    });
  }
  return profiles;
}

export function mergeMatrixProfiles(
  profiles: readonly Partial<MatrixProfile>[],
  tasks: readonly Partial<Task>[] = [],
): MatrixProfile[] {
  const merged: MatrixProfile[] = [];
  const ids = new Set<string>();
  for (const profile of profiles) {
    if (!isPlainObject(profile)) continue;
    const id = matrixIdSlug(profile.id);
    if (ids.has(id)) continue;
    ids.add(id);
    merged.push({
      id,
      name: textOf(profile.name).trim() || matrixNameFromId(id),
      template: textOf(profile.template) || (id === GENERAL_MATRIX_ID ? 'general' : 'custom'),
      createdAt: textOf(profile.createdAt),
    });
  }
  if (!ids.has(GENERAL_MATRIX_ID)) {
    merged.unshift(generalProfile());
    ids.add(GENERAL_MATRIX_ID);
  }
  for (const task of tasks) {
    const id = matrixIdSlug(task.matrixId);
    if (ids.has(id)) continue;
    ids.add(id);
    merged.push({ id, name: matrixNameFromId(id), template: 'custom', createdAt: '' });
  }
  return merged;
}

export function withMatrixProfile(
  profiles: readonly Partial<MatrixProfile>[],
  profile: Partial<MatrixProfile>,
): MatrixProfile[] {
  const merged = mergeMatrixProfiles(profiles);
  const id = matrixIdSlug(profile.id);
  if (merged.some((p) => p.id === id)) return merged;
  return [
    ...merged,
    {
      id,
      name: textOf(profile.name).trim() || matrixNameFromId(id),
      template: textOf(profile.template) || 'custom',
      createdAt: textOf(profile.createdAt),
    },
  ];
}

/** A numbered id that stays within the id length limit. */
function numberedId(base: string, n: number): string {
  const suffix = `-${n}`;
  return matrixIdSlug(base.slice(0, ID_MAX - suffix.length) + suffix);
}

export function createMatrixProfile(
  name: unknown,
  template: unknown,
  existing: readonly Partial<MatrixProfile>[],
  clock?: ClockLike,
): MatrixProfile {
  const finalName = textOf(name).trim() || 'Matrix';
  const kind = matrixTemplate(template);
  const base = kind === 'custom' ? customMatrixSlug(finalName) : matrixIdSlug(kind);
  const taken = new Set(existing.map((p) => matrixIdSlug(p.id)));
  let id = base;
  for (let n = 2; taken.has(id); n += 1) id = numberedId(base, n);
  return { id, name: finalName.slice(0, NAME_MAX), template: kind, createdAt: nowIso(clock) };
}

export function upsertMatrixProfile(
  list: readonly MatrixProfile[],
  profile: Partial<MatrixProfile> & { id: string },
): MatrixProfile[] {
  if (!list.some((entry) => entry.id === profile.id)) {
    return [...list, { name: '', template: 'custom', createdAt: '', ...profile }];
  }
  return list.map((entry) => (entry.id === profile.id ? { ...entry, ...profile } : entry));
}

export function renameMatrixProfile(
  list: readonly MatrixProfile[],
  id: string,
  name: unknown,
): MatrixProfile[] {
  const newName = textOf(name).trim().slice(0, NAME_MAX);
  if (newName === '') return [...list];
  return list.map((entry) => (entry.id === id ? { ...entry, name: newName } : entry));
}

export function removeMatrixProfile(list: readonly MatrixProfile[], id: string): MatrixProfile[] {
  if (id === GENERAL_MATRIX_ID) return [...list];
  return list.filter((entry) => entry.id !== id);
}
