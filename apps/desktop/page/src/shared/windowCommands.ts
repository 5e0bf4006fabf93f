import { invoke, isDesktopApp } from '../bridge/bridge';

// Page wrappers of the back end's window and tray commands. Outside the desktop app each
// answers its fixed default without a call.

async function call(command: string, args: Record<string, unknown> = {}): Promise<boolean> {
  if (!isDesktopApp()) return false;
  await invoke(command, args);
  return true;
}

export function minimizeWindow(): Promise<boolean> {
  return call('app_minimize_window');
}

export function hideWindowToTray(): Promise<boolean> {
  return call('app_close_window');
}

export function startWindowDrag(): Promise<boolean> {
  return call('app_start_window_drag');
}

export interface TrayLabels {
  quickAdd: string;
  showApp: string;
  hide: string;
  quit: string;
}

export function setTrayLabels(labels: TrayLabels): Promise<boolean> {
  return call('app_set_tray_labels', { labels });
}

export async function toggleMaximizeWindow(): Promise<boolean> {
  if (!isDesktopApp()) return false;
  return (await invoke('app_toggle_maximize_window')) === true;
}

export async function isWindowMaximized(): Promise<boolean> {
  if (!isDesktopApp()) return false;
  try {
    return (await invoke('app_window_maximized')) === true;
  } catch {
    return false;
  }
}

export async function isWindowVisible(): Promise<boolean> {
  if (!isDesktopApp()) return true;
  try {
    return (await invoke('app_window_visible')) !== false;
  } catch {
    return true;
  }
}
