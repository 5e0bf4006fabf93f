export interface FirstRunConditions {
  // The first attempt to open a task folder has finished, with or without success.
  folderTried: boolean;
  tourDone: boolean;
  taskCount: number;
  dialogShown: boolean;
}

// The tour opens by itself only for a user who has not finished it and has no task yet,
// and never over another dialog.
export function firstRunTourDue(conditions: FirstRunConditions): boolean {
  return (
    conditions.folderTried &&
    !conditions.tourDone &&
    conditions.taskCount === 0 &&
    !conditions.dialogShown
  );
}
