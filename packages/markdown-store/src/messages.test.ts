import { describe, expect, it } from 'vitest';
import fc from 'fast-check';
import { VAULT_MESSAGE_CODES, VaultMessage, parseVaultMessage, vaultMessage } from './index';

const placeholders = (code: (typeof VAULT_MESSAGE_CODES)[number]) =>
  [...VaultMessage[code].matchAll(/\{(\w+)\}/g)].map((m) => m[1]);

describe('vaultMessage', () => {
  it('has the 24 codes', () => {
    expect(VAULT_MESSAGE_CODES).toHaveLength(24);
  });

  it('fills given parameters and leaves the others', () => {
    expect(vaultMessage('externalChange', { path: 'a.md', savedPath: 'b.md' })).toBe(
      'External change detected for a.md. Preserved the external version at {conflictPath}. Saved the app version at b.md.',
    );
    expect(vaultMessage('deletedElsewhere', { title: 'Plan' })).toBe(
      '"Plan" was deleted outside the app, so this change was not saved.',
    );
  });

  it('refuses an unknown code', () => {
    expect(() => vaultMessage('nope' as never)).toThrow('Unknown vault message: nope');
  });
});

describe('parseVaultMessage', () => {
  it('recognises a message behind a path', () => {
    expect(
      parseVaultMessage(
        'Tasks/active/a.md: Task file is larger than 1 MB, so the app leaves it unchanged.',
      ),
    ).toEqual({ code: 'tooLarge', params: { limit: '1 MB' }, path: 'Tasks/active/a.md' });
  });

  it('keeps the outermost prefix as the path', () => {
    expect(parseVaultMessage('root: Tasks/a.md: Task file is missing a frontmatter id.')).toEqual({
      code: 'missingId',
      params: {},
      path: 'root',
    });
  });

  it('matches the duplicate template before its path fallback', () => {
    const text = vaultMessage('duplicate', { path: 'a.md', primaryPath: 'b.md' });
    expect(parseVaultMessage(text)).toEqual({
      code: 'duplicate',
      params: { path: 'a.md', primaryPath: 'b.md' },
    });
  });

  it.each(['', 'Something else broke.', ': Task file is missing a frontmatter id.', 'x'])(
    'gives nothing for %j',
    (text) => {
      expect(parseVaultMessage(text)).toBeNull();
    },
  );

  it('lets placeholders span line breaks', () => {
    expect(parseVaultMessage('Not a task file: a\nb.md')).toEqual({
      code: 'notTaskFile',
      params: { path: 'a\nb.md' },
    });
  });

  it('round-trips every template with filled-in parameters', () => {
    const param = fc
      .string({ minLength: 1, maxLength: 30, unit: 'grapheme' })
      .filter((s) => !/[:."{}]/.test(s));
    fc.assert(
      fc.property(
        fc.constantFrom(...VAULT_MESSAGE_CODES),
        fc.array(param, { minLength: 4, maxLength: 4 }),
        (code, values) => {
          const params = Object.fromEntries(placeholders(code).map((name, i) => [name, values[i]]));
          const parsed = parseVaultMessage(vaultMessage(code, params));
          expect(parsed).toEqual({ code, params });
        },
      ),
    );
  });

  it('recognises every code whatever the parameters hold', () => {
    fc.assert(
      fc.property(
        fc.constantFrom(...VAULT_MESSAGE_CODES),
        fc.array(fc.string({ minLength: 1, maxLength: 20 }), { minLength: 4, maxLength: 4 }),
        (code, values) => {
          const params = Object.fromEntries(placeholders(code).map((name, i) => [name, values[i]]));
          const parsed = parseVaultMessage(vaultMessage(code, params));
          expect(parsed?.code ?? 'none').toBe(code);
        },
      ),
    );
  });
});
