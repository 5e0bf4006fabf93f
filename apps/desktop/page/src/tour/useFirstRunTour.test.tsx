import { cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { DialogRequest } from '../shared/dialogRequest';
import { useFirstRunTour, type FirstRunTourInputs } from './useFirstRunTour';

afterEach(cleanup);

const welcome = { type: 'welcome', source: 'firstRun' };

function setUp(start: Partial<FirstRunTourInputs>) {
  let shown: DialogRequest | null = start.dialog ?? null;
  const openDialog = vi.fn((request: DialogRequest) => void (shown = request));
  const base: FirstRunTourInputs = {
    folderTried: true,
    tourDone: false,
    taskCount: 0,
    dialog: null,
    currentDialog: () => shown,
    openDialog,
  };
  const hook = renderHook((props: FirstRunTourInputs) => useFirstRunTour(props), {
    initialProps: { ...base, ...start },
  });
  const change = (next: Partial<FirstRunTourInputs>) => {
    if ('dialog' in next) shown = next.dialog ?? null;
    hook.rerender({ ...base, ...next });
  };
  return { openDialog, change };
}

describe('useFirstRunTour', () => {
  it('waits for the first folder attempt, then opens the tour once', () => {
    const { openDialog, change } = setUp({ folderTried: false });
    expect(openDialog).not.toHaveBeenCalled();
    change({ folderTried: true });
    expect(openDialog).toHaveBeenCalledWith(welcome);
    change({ folderTried: true, dialog: welcome as DialogRequest });
    expect(openDialog).toHaveBeenCalledTimes(1);
  });

  it('checks again when an empty folder is opened later', () => {
    const { openDialog, change } = setUp({ taskCount: 3 });
    expect(openDialog).not.toHaveBeenCalled();
    change({ taskCount: 0 });
    expect(openDialog).toHaveBeenCalledWith(welcome);
  });

  it('checks again when the dialog that was shown closes', () => {
    const settings = { type: 'settings' } as DialogRequest;
    const { openDialog, change } = setUp({ dialog: settings });
    expect(openDialog).not.toHaveBeenCalled();
    change({ dialog: null });
    expect(openDialog).toHaveBeenCalledWith(welcome);
  });

  it('never opens once the tour is done', () => {
    const { openDialog, change } = setUp({ tourDone: true, taskCount: 2 });
    change({ tourDone: true, taskCount: 0 });
    change({ tourDone: true, dialog: null });
    expect(openDialog).not.toHaveBeenCalled();
  });

  it('does not open over a request noted in the same moment, before it renders', () => {
    const quickAdd = { type: 'quickCapture' } as DialogRequest;
    const { openDialog } = setUp({ currentDialog: () => quickAdd });
    expect(openDialog).not.toHaveBeenCalled();
  });
});
