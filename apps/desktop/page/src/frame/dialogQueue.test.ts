import { describe, expect, it } from 'vitest';
import { closeDialog, emptyDialogQueue, enqueueDialog, showDialog } from './dialogQueue';

describe('dialog queue', () => {
  it('lets Quick Add wait while the settings are open, once, and shows it on close', () => {
    let state = showDialog(emptyDialogQueue, { type: 'settings' });
    state = enqueueDialog(state, { type: 'quickCapture' });
    state = enqueueDialog(state, { type: 'quickCapture' });
    expect(state.shown).toEqual({ type: 'settings' });
    expect(state.waiting).toEqual([{ type: 'quickCapture' }]);
    state = closeDialog(state);
    expect(state).toEqual({ shown: { type: 'quickCapture' }, waiting: [] });
    state = closeDialog(state);
    expect(state).toEqual(emptyDialogQueue);
  });

  it('closes for a late answer only while the asking request is still shown', () => {
    const quickAdd = { type: 'quickCapture' as const };
    const settings = { type: 'settings' as const };
    const shown = showDialog(emptyDialogQueue, quickAdd);
    expect(closeDialog(shown, quickAdd)).toEqual(emptyDialogQueue);
    const replaced = showDialog(shown, settings);
    expect(closeDialog(replaced, quickAdd)).toBe(replaced);
    expect(closeDialog(replaced, { type: 'settings' })).toBe(replaced);
    expect(closeDialog(replaced, settings).shown).toBeNull();
  });

  it('ignores Quick Add while Quick Add is shown', () => {
    const state = enqueueDialog(emptyDialogQueue, { type: 'quickCapture' });
    expect(enqueueDialog(state, { type: 'quickCapture' })).toBe(state);
  });

  it('notes the first queued request as shown so a second one waits', () => {
    let state = enqueueDialog(emptyDialogQueue, { type: 'conflicts' });
    state = enqueueDialog(state, { type: 'aiReview', items: [] });
    expect(state.shown).toEqual({ type: 'conflicts' });
    expect(state.waiting).toEqual([{ type: 'aiReview', items: [] }]);
  });

  it('replaces the shown dialog directly and keeps the queue', () => {
    let state = enqueueDialog(showDialog(emptyDialogQueue, { type: 'settings' }), {
      type: 'quickCapture',
    });
    state = showDialog(state, { type: 'notices' });
    expect(state).toEqual({ shown: { type: 'notices' }, waiting: [{ type: 'quickCapture' }] });
  });
});
