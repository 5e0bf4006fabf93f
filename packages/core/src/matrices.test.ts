import { describe, expect, it } from 'vitest';
import {
  createMatrixProfile,
  matrixDisplayName,
  matrixNameFromId,
  matrixTemplate,
  mergeMatrixProfiles,
  profilesFromSettings,
  removeMatrixProfile,
  renameMatrixProfile,
  upsertMatrixProfile,
  withMatrixProfile,
} from './index';
import { makeTask } from './testTasks';

const general = { id: 'general', name: 'General', template: 'general', createdAt: '' };
const clock = () => new Date('2024-05-01T00:00:00.000Z');

describe('matrix profiles', () => {
  it('rebuilds the settings list with General first', () => {
    expect(
      profilesFromSettings([{ id: 'general', name: 'Mine' }, { name: 'Side Project' }, 'junk']),
    ).toEqual([
      general,
      { id: 'side-project', name: 'Side Project', template: 'custom', createdAt: '' },
    ]);
    expect(profilesFromSettings(null)).toEqual([general]);
    expect(
      profilesFromSettings([{ matrix_id: 'w', label: ' ', type: 'WORK', created_at: 'c' }]),
    ).toEqual([general, { id: 'w', name: 'W', template: 'work', createdAt: 'c' }]);
  });

  it('names and templates', () => {
    expect(matrixNameFromId('side-project')).toBe('Side Project');
    expect(matrixNameFromId('--')).toBe('Matrix');
    expect(matrixTemplate('School')).toBe('school');
    expect(matrixTemplate('home')).toBe('custom');
    expect(matrixDisplayName(general, 'Allgemein')).toBe('Allgemein');
    expect(matrixDisplayName({ id: 'general', name: 'Mine' }, 'Allgemein')).toBe('Mine');
  });

  it('merges profiles with the matrices tasks use', () => {
    const merged = mergeMatrixProfiles(
      [
        { id: 'Work', name: '' },
        { id: 'work', name: 'Dup' },
      ],
      [makeTask({ matrixId: 'home-stuff' }), makeTask({ matrixId: 'work' })],
    );
    expect(merged).toEqual([
      general,
      { id: 'work', name: 'Work', template: 'custom', createdAt: '' },
      { id: 'home-stuff', name: 'Home Stuff', template: 'custom', createdAt: '' },
    ]);
    expect(withMatrixProfile([], { id: 'x' })).toEqual([
      general,
      { id: 'x', name: 'X', template: 'custom', createdAt: '' },
    ]);
  });

  it('numbers a second space of one template', () => {
    const school = createMatrixProfile('School', 'school', [general, { id: 'school' }], clock);
    expect(school).toEqual({
      id: 'school-2',
      name: 'School',
      template: 'school',
      createdAt: '2024-05-01T00:00:00.000Z',
    });
  });

  it('keeps a numbered id within 48 characters and free', () => {
    const name = 'x'.repeat(60);
    const taken = [{ id: 'x'.repeat(48) }, { id: 'x'.repeat(46) + '-2' }];
    const made = createMatrixProfile(name, 'custom', taken, clock);
    expect(made.id).toBe('x'.repeat(46) + '-3');
    expect(made.name).toHaveLength(40);
  });

  it('edits the list', () => {
    const list = [general, { id: 'a', name: 'A', template: 'custom', createdAt: '' }];
    expect(renameMatrixProfile(list, 'a', '  B  ')[1].name).toBe('B');
    expect(renameMatrixProfile(list, 'a', '   ')).toEqual(list);
    expect(removeMatrixProfile(list, 'general')).toEqual(list);
    expect(removeMatrixProfile(list, 'a')).toEqual([general]);
    expect(upsertMatrixProfile(list, { id: 'a', template: 'work' })[1]).toMatchObject({
      name: 'A',
      template: 'work',
    });
    expect(upsertMatrixProfile(list, { id: 'b', name: 'B' })).toHaveLength(3);
  });
});
