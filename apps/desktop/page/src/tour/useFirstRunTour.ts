import { useEffect } from 'react';
import type { DialogRequest } from '../shared/dialogRequest';
import { firstRunTourDue } from './firstRunTour';

export interface FirstRunTourInputs {
  folderTried: boolean;
  tourDone: boolean;
  taskCount: number;
  dialog: DialogRequest | null;
  currentDialog: () => DialogRequest | null;
  openDialog: (request: DialogRequest) => void;
}

// Checks again whenever one of the conditions changes: an empty folder opened later, or the
// last dialog closing, can still bring the tour to a user who has not finished it.
export function useFirstRunTour(inputs: FirstRunTourInputs): void {
  const { folderTried, tourDone, taskCount, dialog, currentDialog, openDialog } = inputs;
  const dialogShown = dialog !== null;
  useEffect(() => {
    const due = firstRunTourDue({
      folderTried,
      tourDone,
      taskCount,
      // A request noted in this same moment counts too.
      dialogShown: dialogShown || currentDialog() !== null,
    });
    if (due) openDialog({ type: 'welcome', source: 'firstRun' });
  }, [folderTried, tourDone, taskCount, dialogShown, currentDialog, openDialog]);
}
