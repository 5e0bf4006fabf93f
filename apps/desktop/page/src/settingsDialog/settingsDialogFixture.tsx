import { render } from '@testing-library/react';
import { vi } from 'vitest';
import { normalizeAppSettings } from '../settings/appSettings';
import { SettingsDialog } from './SettingsDialog';
import type { SettingsDialogProps } from './settingsDialogTypes';

// Settings dialog props for tests: every callback a mock, a desktop folder open.
export function settingsDialogProps(overrides: Partial<SettingsDialogProps> = {}) {
  const props: SettingsDialogProps = {
    folder: { kind: 'desktop', path: '/home/ann/Tasks' },
    folderDescription: 'Task folder: /home/ann/Tasks',
    settings: normalizeAppSettings({}),
    onSettingsChange: vi.fn(),
    showEmptyGuide: true,
    onShowEmptyGuideChange: vi.fn(),
    startupState: { supported: true, enabled: false, message: '' },
    startupBusy: false,
    onStartupChange: vi.fn(),
    quickAddShortcut: { supported: true, choice: 'ctrl+shift+n', registered: true, message: 'ok' },
    matrixProfiles: [{ id: 'general', name: 'General', template: 'general', createdAt: '' }],
    matrixTaskCounts: {},
    storageStatus: '',
    defaultFolderPath: '/home/ann/Documents/Quillmark AI',
    recentFolderPaths: [],
    autoBackup: { latest: '', problem: '' },
    onChooseFolder: vi.fn(),
    onUseDefaultFolder: vi.fn(),
    onUseRecentFolder: vi.fn(),
    onRereadFolder: vi.fn(),
    onShowFolder: vi.fn(),
    onShowTrashFolder: vi.fn(),
    onOpenTrash: vi.fn(),
    onOpenConflicts: vi.fn(),
    onBackupNow: vi.fn(),
    onShowBackups: vi.fn(),
    onExport: vi.fn(),
    onRenameMatrix: vi.fn(),
    onDeleteMatrix: vi.fn(async () => true),
    onShowWelcomeTour: vi.fn(),
    onOpenNotices: vi.fn(),
    onOpenLogFolder: vi.fn(),
    onOpenPrivacyPolicy: vi.fn(),
    onQuit: vi.fn(),
    onClose: vi.fn(),
    ...overrides,
  };
  return props;
}

export function renderSettings(overrides: Partial<SettingsDialogProps> = {}) {
  const props = settingsDialogProps(overrides);
  const view = render(<SettingsDialog {...props} />);
  return { props, ...view };
}
