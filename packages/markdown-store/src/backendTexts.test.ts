/// <reference types="vite/client" />
import { describe, expect, it } from 'vitest';
import { VAULT_MESSAGE_CODES, VaultMessage, parseVaultMessage, vaultMessage } from './index';
import type { VaultMessageCode } from './index';

// The back end's tests write every store error text it produces to this fixture, so the two
// sides cannot drift apart. The suite waits for the file when it is not there yet.
interface BackendTexts {
  texts: { code: string; text: string }[];
}
const fixtures = import.meta.glob<BackendTexts>('../fixtures/backend-error-texts.json', {
  eager: true,
  import: 'default',
});
const backend = Object.values(fixtures)[0];

describe.skipIf(!backend)('error texts of the back end', () => {
  it('holds texts of known codes', () => {
    expect(backend.texts.length).toBeGreaterThan(0);
    for (const { code } of backend.texts) expect(VAULT_MESSAGE_CODES).toContain(code);
  });

  it.each(backend?.texts ?? [])('$code: $text', ({ code, text }) => {
    expect(parseVaultMessage(text)?.code).toBe(code);
  });
});

// The same check against texts filled in here, as the back end fills them.
const SAMPLES: [VaultMessageCode, Record<string, string>][] = [
  ['notUtf8', {}],
  ['folderGone', { path: '/home/ana/Tasks: old' }],
  ['vaultMissing', { path: '/home/ana/Quillmark Vault' }],
  ['backupInsideVault', {}],
  ['exportType', {}],
  ['notInTrash', { name: 'a--deleted-1714557600.md' }],
  ['taskFileMissing', { path: 'Tasks/active/a.md' }],
  ['onlyMarkdown', {}],
  ['notTaskFile', { path: '.quillmark/matrices.json' }],
  ['rootNotChosen', { path: '/media/usb/Tasks' }],
  ['tooLarge', { limit: '1 MB' }],
];

describe('error texts as the back end fills them', () => {
  it.each(SAMPLES)('%s', (code, params) => {
    const text = vaultMessage(code, params);
    expect(parseVaultMessage(text)).toEqual({ code, params });
    const prefixed = parseVaultMessage(`Tasks/active/b.md: ${text}`);
    expect(prefixed?.code).toBe(code);
    // A template that begins with a placeholder takes the prefix into that placeholder.
    if (!VaultMessage[code].startsWith('{')) expect(prefixed?.path).toBe('Tasks/active/b.md');
  });
});
