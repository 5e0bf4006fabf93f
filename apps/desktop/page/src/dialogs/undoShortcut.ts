/** How the undo shortcut is written in the dialogs' notes. */
export const UNDO_SHORTCUT = 'Ctrl+Z';
