import { describe, expect, it } from 'vitest';
import { batchStoppedMessages, restoreFailedMessages, writeResultMessages } from './storeMessages';
import type { SaveOutcome } from './storeTypes';

const outcome = (extra: Partial<SaveOutcome>): SaveOutcome => ({
  written: true,
  taskTitle: 'Call',
  protectedPath: 'Tasks/active/old.md',
  canonicalPath: 'Tasks/active/new.md',
  mtimeMs: 1,
  ...extra,
});

describe('store messages', () => {
  it('tells of deleted files, conflict copies and displaced files, in order', () => {
    expect(
      writeResultMessages(
        ['earlier'],
        [
          outcome({ written: false, taskTitle: '' }),
          outcome({
            conflictPath: 'Tasks/active/old.conflict-1.md',
            displacedPath: 'Tasks/active/new.conflict-1.md',
          }),
          outcome({}),
        ],
      ),
    ).toEqual([
      'earlier',
      '"Tasks/active/old.md" was deleted outside the app, so this change was not saved.',
      'External change detected for Tasks/active/old.md. Preserved the external version at Tasks/active/old.conflict-1.md. Saved the app version at Tasks/active/new.md.',
      'Another file was already at Tasks/active/new.md. Preserved it at Tasks/active/new.conflict-1.md before saving there.',
    ]);
  });

  it('names a failed task by path, title or id, and the failure by message or text', () => {
    expect(
      restoreFailedMessages(
        [],
        [
          { task: { path: 'Tasks/active/a.md', title: 'A' }, error: new Error('disk full') },
          { task: { title: 'B' }, error: 'denied' },
          { task: { id: 'x1' }, error: {} },
          { task: null, error: null },
        ],
      ),
    ).toEqual([
      'Could not restore Tasks/active/a.md: disk full The other tasks were restored.',
      'Could not restore B: denied The other tasks were restored.',
      'Could not restore x1: Unknown write failure The other tasks were restored.',
      'Could not restore unknown task: Unknown write failure The other tasks were restored.',
    ]);
  });

  it('ends a stopped batch with every failing task', () => {
    expect(
      batchStoppedMessages(
        [],
        [outcome({ written: false })],
        [
          { task: { title: 'Two' }, error: 'Vault path must be absolute.' },
          { task: { path: 'Tasks/active/four.md' }, error: new Error('disk full') },
        ],
      ),
    ).toEqual([
      '"Call" was deleted outside the app, so this change was not saved.',
      'Task reorder stopped while writing Two: Vault path must be absolute.',
      'Task reorder stopped while writing Tasks/active/four.md: disk full',
    ]);
  });
});
