import { afterEach, describe, expect, it } from 'vitest';
import { fillPlaceholders } from './fillPlaceholders';
import {
  currentLocale,
  defaultTranslator,
  makeTranslator,
  setCurrentTranslator,
  translate,
} from './translator';

const { t } = defaultTranslator;

describe('lookup', () => {
  it.each([
    [1, '1 task'],
    [0, '0 tasks'],
    [2, '2 tasks'],
  ])('matrix.taskCount with count %s gives %s', (count, text) => {
    expect(t('matrix.taskCount', { count })).toBe(text);
  });

  it('uses the other form without a count or with a count that is not a number', () => {
    expect(t('matrix.taskCount')).toBe('{count} tasks');
    expect(t('matrix.taskCount', { count: '1' })).toBe('1 tasks');
  });

  it('gives the one form of account.devices without a number', () => {
    expect(t('account.devices', { count: 1 })).toBe('One signed-in computer. Pro allows three.');
  });

  it('leaves a placeholder without parameter as written', () => {
    expect(t('settings.copied')).toBe('Copied {value}');
  });

  it('gives back a missing key character for character', () => {
    expect(t('nothing.here {x}', { x: 1 })).toBe('nothing.here {x}');
    expect(t('constructor')).toBe('constructor');
    expect(t('toString')).toBe('toString');
  });

  it('fills numbers without formatting', () => {
    expect(t('vault.backedUp', { count: 1000, destination: '/b.zip' })).toBe(
      'Backed up 1000 files to /b.zip.',
    );
  });

  it('uses an unknown locale without failing', () => {
    expect(makeTranslator('en', 'not a locale!').t('matrix.taskCount', { count: 1 })).toBe(
      '1 task',
    );
  });
});

describe('fillPlaceholders', () => {
  it('fills only own properties', () => {
    const inherited = Object.create({ title: 'from prototype' }) as Record<string, unknown>;
    expect(fillPlaceholders('Close {title}', inherited)).toBe('Close {title}');
    expect(fillPlaceholders('{toString}', {})).toBe('{toString}');
  });

  it('does not scan replaced values again', () => {
    expect(fillPlaceholders('{a} and {b}', { a: '{b}', b: 'B' })).toBe('{b} and B');
  });

  it('ignores unused parameters and fills repeated placeholders', () => {
    expect(fillPlaceholders('{x}-{x}', { x: 7, y: 8 })).toBe('7-7');
  });
});

describe('current translator', () => {
  afterEach(() => setCurrentTranslator(null));

  it('starts as the default and follows setCurrentTranslator', () => {
    expect(currentLocale()).toBe('en-US');
    setCurrentTranslator(makeTranslator('en', 'en-GB'));
    expect(currentLocale()).toBe('en-GB');
    expect(translate('common.close')).toBe('Close');
    setCurrentTranslator(null);
    expect(currentLocale()).toBe('en-US');
  });
});
