import * as client from './storeClient';
import type { SessionStore } from './storeSession';

// The store operations of the client, as the session drives them.
export const sessionStore: SessionStore = {
  storeAvailable: client.storeAvailable,
  openVault: client.openVault,
  defaultRootPath: client.defaultRootPath,
  adoptRoots: client.adoptRoots,
  rereadDesktop: client.rereadDesktopChanges,
  watchVault: client.watchVault,
  applyHistory: client.applyHistory,
  readMatrices: client.readMatrices,
  writeMatrices: client.writeMatrices,
  folderExists: client.desktopFolderExists,
};
