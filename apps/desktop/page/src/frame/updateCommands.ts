import { invoke, isDesktopApp } from '../bridge/bridge';

// Page wrappers of the back end's update commands.

export interface UpdateCheckResult {
  configured: boolean;
  available: boolean;
  version: string;
  notes: string;
}

export async function checkForUpdate(): Promise<UpdateCheckResult | null> {
  if (!isDesktopApp()) return null;
  return invoke<UpdateCheckResult>('app_update_check');
}

// Ends the program when the update installs; rejects with the back end's text otherwise.
export async function installUpdate(): Promise<void> {
  if (!isDesktopApp()) throw new Error('Updates are not set up in this build.');
  await invoke('app_update_install');
}
