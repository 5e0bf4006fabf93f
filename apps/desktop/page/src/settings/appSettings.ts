import { matrixIdSlug, profilesFromSettings, type MatrixProfile } from '@quillmark/core';
import { isAiTypeId, type AiTypeId } from './aiTypeIds';
import { isMacPlatform } from '../bridge/platform';
import { languageSettingValues, type LanguageSetting } from '../texts/catalogues';
import { defaultVoiceLanguage, isVoiceLanguage, type VoiceLanguage } from './voiceLanguages';
import { defaultQuickAddShortcut, normalizeQuickAddShortcut } from './quickAddChoices';
import { isTextSizeId, type TextSizeId } from './textSizes';
import { isThemeSetting, type ThemeSetting } from './themes';

export type LocalRuntimeMode = 'lmstudio' | 'manual';

export interface AppSettings {
  theme: ThemeSetting;
  language: LanguageSetting;
  textSize: TextSizeId;
  matrixOpacity: number;
  activeMatrixId: string;
  matrixProfiles: MatrixProfile[];
  showAiFeedback: boolean;
  reviewAiBeforeAdd: boolean;
  confirmBeforeDelete: boolean;
  autoBackup: boolean;
  autoStart: boolean;
  quickAddShortcut: string;
  aiProvider: AiTypeId;
  localModel: string;
  localBaseUrl: string;
  localRuntimeMode: LocalRuntimeMode;
  voiceLanguage: VoiceLanguage;
  aiIntroSeen: boolean;
  onboardingCompleted: boolean;
  onboardingVersion: number;
}

const defaultLocalModel = 'google/gemma-4-26b-a4b';
const retiredLocalModel = 'qwen/qwen3-8b';
const defaultLocalBaseUrl = 'http://127.0.0.1:1234/v1';
const defaultOpacity = 0.97;

function defaultProfiles(): MatrixProfile[] {
  return [{ id: 'general', name: 'General', template: 'general', createdAt: '' }];
}

// Frozen; the shortcut is worked out for the platform of the moment it is read.
export const appSettingsDefaults: Readonly<AppSettings> = Object.freeze({
  theme: 'system',
  language: 'system',
  textSize: 'default',
  matrixOpacity: defaultOpacity,
  activeMatrixId: 'general',
  get matrixProfiles() {
    return defaultProfiles();
  },
  showAiFeedback: true,
  reviewAiBeforeAdd: true,
  confirmBeforeDelete: true,
  autoBackup: true,
  autoStart: false,
  get quickAddShortcut() {
    return defaultQuickAddShortcut(isMacPlatform());
  },
  aiProvider: 'none',
  localModel: defaultLocalModel,
  localBaseUrl: defaultLocalBaseUrl,
  localRuntimeMode: 'lmstudio',
  voiceLanguage: defaultVoiceLanguage,
  aiIntroSeen: false,
  onboardingCompleted: false,
  onboardingVersion: 0,
} satisfies AppSettings);

type Stored = Record<string, unknown>;

interface Found {
  present: boolean;
  value: unknown;
}

function has(stored: Stored, key: string): boolean {
  return Object.prototype.hasOwnProperty.call(stored, key);
}

// The camelCase key wins when both spellings are present.
function find(stored: Stored, key: string, alias?: string): Found {
  if (has(stored, key)) return { present: true, value: stored[key] };
  if (alias !== undefined && has(stored, alias)) return { present: true, value: stored[alias] };
  return { present: false, value: undefined };
}

function truth(value: unknown): boolean {
  return !(value === false || value === null || value === 0 || value === '' || value === undefined);
}

function flag(stored: Stored, fallback: boolean, key: string, alias?: string): boolean {
  const found = find(stored, key, alias);
  return found.present ? truth(found.value) : fallback;
}

function trimmedText(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

function opacity(value: unknown): number {
  if (value === null || value === undefined) return defaultOpacity;
  const number = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(number)) return defaultOpacity;
  return Math.min(1, Math.max(0.7, number));
}

function localModel(value: unknown): string {
  const text = trimmedText(value);
  return text === '' || text === retiredLocalModel ? defaultLocalModel : text;
}

function onboardingVersion(found: Found, completed: boolean): number {
  if (!found.present) return completed ? 1 : 0;
  const number = typeof found.value === 'number' ? found.value : Number(found.value);
  return Number.isInteger(number) && number >= 0 ? number : 0;
}

function asStored(value: unknown): Stored {
  return value !== null && typeof value === 'object' ? (value as Stored) : {};
}

export function normalizeAppSettings(value: unknown): AppSettings {
  const stored = asStored(value);
  const matrixProfiles = profilesFromSettings(
    find(stored, 'matrixProfiles', 'matrix_profiles').value,
  );
  const activeId = matrixIdSlug(find(stored, 'activeMatrixId', 'active_matrix_id').value);
  const provider = find(stored, 'aiProvider', 'ai_provider').value;
  const completed = flag(stored, false, 'onboardingCompleted', 'onboarding_completed');
  const introSeen = find(stored, 'aiIntroSeen');
  const voice = find(stored, 'voiceLanguage', 'voice_language').value;
  const runtimeMode = find(stored, 'localRuntimeMode', 'local_runtime_mode').value;
  const textSize = find(stored, 'textSize', 'text_size').value;

  return {
    theme: isThemeSetting(stored.theme) ? stored.theme : 'system',
    language: (languageSettingValues as readonly unknown[]).includes(stored.language)
      ? (stored.language as LanguageSetting)
      : 'system',
    textSize: isTextSizeId(textSize) ? textSize : 'default',
    matrixOpacity: opacity(find(stored, 'matrixOpacity', 'matrix_opacity').value),
    activeMatrixId: matrixProfiles.some((profile) => profile.id === activeId)
      ? activeId
      : 'general',
    matrixProfiles,
    showAiFeedback: flag(stored, true, 'showAiFeedback'),
    reviewAiBeforeAdd: flag(stored, true, 'reviewAiBeforeAdd', 'review_ai_before_add'),
    confirmBeforeDelete: flag(stored, true, 'confirmBeforeDelete', 'confirm_before_delete'),
    autoBackup: flag(stored, true, 'autoBackup'),
    autoStart: flag(stored, false, 'autoStart', 'auto_start'),
    quickAddShortcut: normalizeQuickAddShortcut(
      find(stored, 'quickAddShortcut', 'quick_add_shortcut').value,
      isMacPlatform(),
    ),
    aiProvider: isAiTypeId(provider) ? provider : 'none',
    localModel: localModel(find(stored, 'localModel', 'local_model').value),
    localBaseUrl:
      trimmedText(find(stored, 'localBaseUrl', 'local_base_url').value) || defaultLocalBaseUrl,
    localRuntimeMode:
      runtimeMode === 'manual' || runtimeMode === 'lmstudio' ? runtimeMode : 'lmstudio',
    voiceLanguage: isVoiceLanguage(voice) ? voice : defaultVoiceLanguage,
    aiIntroSeen: introSeen.present
      ? truth(introSeen.value)
      : isAiTypeId(provider) && provider !== 'none',
    onboardingCompleted: completed,
    onboardingVersion: onboardingVersion(
      find(stored, 'onboardingVersion', 'onboarding_version'),
      completed,
    ),
  };
}

export function isOnboardingDone(settings: unknown): boolean {
  const normalized = normalizeAppSettings(settings);
  return normalized.onboardingCompleted && normalized.onboardingVersion >= 1;
}
