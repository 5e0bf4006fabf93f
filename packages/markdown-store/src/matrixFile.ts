// .quillmark/matrices.json: the list of matrix spaces.
import type { MatrixProfile } from '@quillmark/core';
import { isPlainObject, textOf } from '@quillmark/core';

export const MATRICES_FORMAT_VERSION = 1;
const NAME_MAX = 40;

export function serializeMatrices(profiles: readonly Partial<MatrixProfile>[]): string {
  const matrices = profiles.map((profile) => ({
    id: textOf(profile.id),
    name: textOf(profile.name),
    template: textOf(profile.template) || 'custom',
    created_at: textOf(profile.createdAt),
  }));
  return `${JSON.stringify({ schema_version: MATRICES_FORMAT_VERSION, matrices }, null, 2)}\n`;
}

/** The profiles of a matrix list, or null when the text is not one this version can read. */
export function parseMatrices(text: string): MatrixProfile[] | null {
  let data: unknown;
  try {
    data = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isPlainObject(data) || !Array.isArray(data.matrices)) return null;
  const version = data.schema_version === undefined ? 1 : Number(data.schema_version);
  if (version > MATRICES_FORMAT_VERSION) return null;
  const profiles: MatrixProfile[] = [];
  const ids = new Set<string>();
  for (const entry of data.matrices) {
    const fields = isPlainObject(entry) ? entry : {};
    const id = textOf(fields.id).trim();
    const name = textOf(fields.name).trim();
    if (id === '' || name === '' || ids.has(id)) continue;
    ids.add(id);
    profiles.push({
      id,
      name: name.slice(0, NAME_MAX),
      template: textOf(fields.template) || 'custom',
      createdAt: textOf(fields.createdAt) || textOf(fields.created_at),
    });
  }
  return profiles;
}
