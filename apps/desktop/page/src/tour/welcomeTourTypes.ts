import type { AiTypeId } from '../settings/aiTypeIds';
import type { VaultRoot } from '../store/storeTypes';

export interface WelcomeTourProps {
  folder: VaultRoot | null;
  folderDescription: string;
  defaultFolderPath: string;
  // True for every opening but the one from the settings.
  firstRun: boolean;
  aiProvider: AiTypeId;
  // False when the hosted service cannot be used here: its card is not offered.
  proAvailable?: boolean;
  onClose: () => void;
  // Both answer whether a folder is open afterwards.
  onUseDefaultVault: () => Promise<boolean>;
  onConnectVault: () => Promise<boolean>;
  // Answers the number of tasks added (0 when the change was not applied).
  onAddExampleTasks: () => Promise<number>;
  onChooseProvider: (provider: AiTypeId) => void;
  // The three endings (and Skip, which is onUseApp) mark the tour done in the root.
  onUseApp: () => void;
  onOpenSettings: () => void;
  onOpenPro: () => void;
}
