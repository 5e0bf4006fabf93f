import { describe, expect, it } from 'vitest';
import { newTaskId } from './index';

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

describe('newTaskId', () => {
  it('gives a version-4 UUID from the platform', () => {
    expect(newTaskId()).toMatch(UUID_V4);
  });

  it('builds a version-4 UUID from random bytes when randomUUID is missing', () => {
    const getRandomValues = globalThis.crypto.getRandomValues.bind(globalThis.crypto);
    const ids = Array.from({ length: 200 }, () => newTaskId({ getRandomValues }));
    for (const id of ids) expect(id).toMatch(UUID_V4);
    // The first eight characters go into file names; they must differ between ids.
    expect(new Set(ids.map((id) => id.slice(0, 8))).size).toBe(ids.length);
  });

  it('still gives a random version-4 UUID without any crypto', () => {
    const ids = Array.from({ length: 50 }, () => newTaskId({}));
    for (const id of ids) expect(id).toMatch(UUID_V4);
    expect(new Set(ids.map((id) => id.slice(0, 8))).size).toBe(ids.length);
  });
});
