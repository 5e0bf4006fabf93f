import { describe, expect, it } from 'vitest';
import {
  isCopyKeptMessage,
  rootNotChosenPath,
  showVaultMessage,
  vaultMessageKey,
} from './showVaultMessage';

const REFUSAL =
  'The app does not have your permission to use the task folder at /home/me/Tasks. Nothing in it was changed. Choose the folder again to let the app open it.';

// A translator that marks what it translated, so the tests see which key was used.
const marking = (key: string, params?: Record<string, unknown>) =>
  `[${key}${params && Object.keys(params).length > 0 ? ' ' + JSON.stringify(params) : ''}]`;

describe('showVaultMessage', () => {
  it('has a catalogue key for each of the 24 codes', () => {
    expect(Object.keys(vaultMessageKey)).toHaveLength(24);
    expect(vaultMessageKey.tooLarge).toBe('vaultMessage.tooLarge');
  });

  it('translates a back-end text with a real path', () => {
    expect(showVaultMessage('Task file does not exist: /home/me/Tasks/a.md', marking)).toBe(
      '[vaultMessage.taskFileMissing {"path":"/home/me/Tasks/a.md"}]',
    );
  });

  it('puts a file path in front of a translated message', () => {
    expect(
      showVaultMessage('Tasks/active/a.md: Task file is missing YAML frontmatter.', marking),
    ).toBe(
      '[vaultMessage.inFile {"path":"Tasks/active/a.md","message":"[vaultMessage.missingFrontmatter]"}]',
    );
  });

  it('shows unknown texts unchanged, and nothing for no text', () => {
    expect(showVaultMessage('write /x: No space left on device', marking)).toBe(
      'write /x: No space left on device',
    );
    expect(showVaultMessage(undefined, marking)).toBe('');
  });

  it('translates a known detail inside a restore failure too', () => {
    const text =
      'Could not restore Tasks/active/a.md: Task file does not exist: /t/a.md The other tasks were restored.';
    expect(showVaultMessage(text, marking)).toContain('[vaultMessage.taskFileMissing');
  });

  it('shows the English templates through the real catalogue', () => {
    expect(showVaultMessage('Tasks/active/a.md: Task file is missing YAML frontmatter.')).toBe(
      'Tasks/active/a.md: Task file is missing YAML frontmatter.',
    );
    expect(showVaultMessage(REFUSAL)).toBe(REFUSAL);
  });

  it('finds the folder of a bare refusal only', () => {
    expect(rootNotChosenPath(REFUSAL)).toBe('/home/me/Tasks');
    expect(rootNotChosenPath(`Tasks/a.md: ${REFUSAL}`)).toBe('');
    expect(rootNotChosenPath('Vault path must be absolute.')).toBe('');
  });

  it('knows the messages that tell of a kept copy', () => {
    const external =
      'External change detected for a.md. Preserved the external version at a.conflict-1.md. Saved the app version at a.md.';
    expect(isCopyKeptMessage(external)).toBe(true);
    expect(
      isCopyKeptMessage(
        'Another file was already at b.md. Preserved it at b.conflict-1.md before saving there.',
      ),
    ).toBe(true);
    expect(isCopyKeptMessage('Task file is missing YAML frontmatter.')).toBe(false);
  });
});
