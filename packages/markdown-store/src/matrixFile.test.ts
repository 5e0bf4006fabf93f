import { describe, expect, it } from 'vitest';
import { generalProfile } from '@quillmark/core';
import { parseMatrices, serializeMatrices } from './index';

describe('matrices.json', () => {
  it('writes the General list exactly', () => {
    expect(serializeMatrices([generalProfile()])).toBe(
      '{\n  "schema_version": 1,\n  "matrices": [\n    {\n      "id": "general",\n      "name": "General",\n      "template": "general",\n      "created_at": ""\n    }\n  ]\n}\n',
    );
  });

  it('reads back what it writes', () => {
    const profiles = [
      generalProfile(),
      { id: 'work', name: 'Work', template: 'work', createdAt: '2024-05-01T00:00:00.000Z' },
    ];
    expect(parseMatrices(serializeMatrices(profiles))).toEqual(profiles);
  });

  it.each([
    ['not json', null],
    ['[]', null],
    ['{"matrices": {}}', null],
    ['{"schema_version": 2, "matrices": []}', null],
    ['{"schema_version": "3", "matrices": []}', null],
    ['{"matrices": []}', []],
  ])('parseMatrices(%s)', (text, result) => {
    expect(parseMatrices(text)).toEqual(result);
  });

  it('skips nameless, idless and repeated entries and cuts long names', () => {
    const text = JSON.stringify({
      matrices: [
        { id: 'a' },
        { name: 'No id' },
        { id: ' b ', name: 'x'.repeat(50), createdAt: 'c1', created_at: 'c2' },
        { id: 'b', name: 'Again' },
        7,
      ],
    });
    expect(parseMatrices(text)).toEqual([
      { id: 'b', name: 'x'.repeat(40), template: 'custom', createdAt: 'c1' },
    ]);
  });
});
