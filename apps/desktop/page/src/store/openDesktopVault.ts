import { messageBox } from '../bridge/bridge';
import { translate } from '../texts';
import { isBroadFolder } from './broadFolder';
import { readDesktopOpenTasks } from './desktopTasks';
import { cancelError } from './storeErrors';
import type { OpenVaultOptions, OpenVaultResult } from './storeTypes';
import { vaultCommands } from './vaultCommands';

// Asks before the task layout is created inside a folder such as a home or Documents folder.
export async function confirmBroadFolder(path: string): Promise<boolean> {
  const message = [
    translate('vault.broadFolder', { path }),
    translate('vault.broadFolderCreates'),
    translate('vault.broadFolderConfirm'),
  ].join('\n\n');
  try {
    const answer = await messageBox({
      message,
      title: translate('vault.chooseTitle'),
      level: 'warning',
      buttons: { kind: 'yesNo' },
    });
    return answer === 'Yes';
  } catch {
    return false;
  }
}

export async function defaultRootPath(): Promise<string> {
  return vaultCommands.defaultRoot();
}

export async function openDesktopVault(options: OpenVaultOptions = {}): Promise<OpenVaultResult> {
  let path = options.rootPath ?? '';
  if (options.useDefault) path = await defaultRootPath();
  if (!path) {
    const chosen = await vaultCommands.chooseRoot(
      translate('vault.chooseTitle'),
      options.chooseFrom || undefined,
    );
    if (!chosen) throw cancelError();
    path = chosen;
  }
  if (!options.trusted && isBroadFolder(path) && !(await confirmBroadFolder(path))) {
    throw cancelError();
  }
  const existed = await vaultCommands.ensure(path);
  const read = await readDesktopOpenTasks(path);
  return { root: { kind: 'desktop', path }, ...read, recreated: existed === false, openOnly: true };
}
