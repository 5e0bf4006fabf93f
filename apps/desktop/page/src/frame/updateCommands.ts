import { invoke, isDesktopApp } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import { englishCatalogue } from '../texts/catalogue.en';

// Page wrappers of the back end's update commands.

export interface UpdateCheckResult {
  configured: boolean;
  available: boolean;
  version: string;
  notes: string;
}

export interface UpdateStartReport {
  // The version of an update that did not start; empty when none.
  undoneVersion: string;
  // Where the previous version is kept when it could not be put back; empty otherwise.
  previousKept: string;
  // Why this start could not confirm its update; empty when it did or had none.
  confirmProblem: string;
}

// Tells the back end that this start's page has loaded (an installed update stays);
// answers what became of an update (see UpdateStartReport).
export async function reportUpdateStart(): Promise<UpdateStartReport | null> {
  if (!isDesktopApp()) return null;
  return invoke<UpdateStartReport>('app_update_started');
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

// The install's answer while another install is at work (after a reload of the page); the
// back end's text is the English catalogue's.
export function isInstallUnderWay(error: unknown): boolean {
  return errorText(error) === englishCatalogue['update.underWay'];
}
