import { invoke, isDesktopApp } from '../bridge/bridge';

// False outside the desktop app; a rejection reaches the caller, who shows it.
export async function openPrivacyPolicy(): Promise<boolean> {
  if (!isDesktopApp()) return false;
  await invoke('app_open_privacy_policy');
  return true;
}
