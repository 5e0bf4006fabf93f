import { registerBrowserFolderStore, type BrowserFolderStore } from '../storeClient';
import { hasDigest } from './browserHash';
import { browserFolder } from './browserFolder';
import { asDirectory, directoryPicker, openBrowserVault } from './openBrowserVault';

// The page can pick a folder with read-write access and check file contents by hash.
export function browserStoreAvailable(): boolean {
  return directoryPicker() !== null && hasDigest();
}

export const browserFolderStore: BrowserFolderStore = {
  available: browserStoreAvailable,
  openBrowserVault,
  folder: (handle) => browserFolder(asDirectory(handle)),
};

// At start-up: a page outside the desktop program keeps its tasks in a picked folder.
export function registerBrowserStoreWhenAvailable(): void {
  if (browserStoreAvailable()) registerBrowserFolderStore(browserFolderStore);
}
