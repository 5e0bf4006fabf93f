// The page's twin of the provider table, with the key rules and the functions around it.
import { translate } from '../texts';
import type { AiTypeId } from '../settings/aiTypeIds';

export interface AiProvider {
  readonly id: AiTypeId;
  readonly label: string;
  readonly minLength: number;
  readonly prefixes: readonly string[];
  readonly requiresKey: boolean;
}

export interface ProviderKeyEntry {
  id: string;
  label: string;
  hasKey: boolean;
  masked: string;
  signedIn?: boolean;
  /** The key is saved in a keyring that is locked now: it is there, but not shown. */
  locked?: boolean;
}

export interface ProviderKeyState {
  supported: boolean;
  message: string;
  providers: ProviderKeyEntry[];
  /** A saved key sits in a locked keyring; it is unlocked only when the user saves or sorts. */
  locked?: boolean;
}

export interface KeyFormatCheck {
  valid: boolean;
  message: string;
}

const row = (
  id: AiTypeId,
  label: string,
  requiresKey: boolean,
  minLength = 0,
  prefixes: string[] = [],
): AiProvider =>
  Object.freeze({ id, label, minLength, prefixes: Object.freeze(prefixes), requiresKey });

export const aiProviders: readonly AiProvider[] = Object.freeze([
  row('none', 'No AI', false),
  row('gemini', 'Gemini', true, 30, ['AIza']),
  row('openai', 'OpenAI', true, 40, ['sk-']),
  row('anthropic', 'Anthropic', true, 80, ['sk-ant-']),
  row('groq', 'Groq', true, 40, ['gsk_']),
  row('local', 'Local AI (LM Studio)', false),
  row('pro', 'Quillmark Pro', false),
]);

export const cloudProviders: readonly AiProvider[] = Object.freeze(
  aiProviders.filter((provider) => provider.requiresKey),
);

const noneRow = aiProviders[0];

/** Real keys are a few hundred characters; the back end refuses anything past this. */
export const maxProviderKeyLength = 4096;

/** The key state outside the desktop app; its message is read at each use. */
export const unsupportedKeyState: ProviderKeyState = Object.freeze({
  supported: false,
  get message() {
    return translate('aiKeys.unsupported');
  },
  providers: cloudProviders.map((provider) => ({
    id: provider.id,
    label: provider.label,
    hasKey: false,
    masked: '',
  })),
});

export const providerById = (id: unknown): AiProvider | undefined =>
  aiProviders.find((provider) => provider.id === id);

export const isCloudProvider = (id: unknown): boolean =>
  cloudProviders.some((provider) => provider.id === id);

export function providerDisplayLabel(provider: AiProvider | null | undefined): string {
  if (!provider) return '';
  if (provider.id === 'none') return translate('ai.badgeNone');
  if (provider.id === 'local') return translate('ai.providerLocal');
  return provider.label || '';
}

/** "cloud" for every provider that needs a key, else the id. */
export function providerKind(id: string): string {
  return isCloudProvider(id) ? 'cloud' : id;
}

export function preferredCloudProvider(id: string, entries: readonly ProviderKeyEntry[]): AiTypeId {
  if (isCloudProvider(id)) return id as AiTypeId;
  const saved = cloudProviders.find((provider) =>
    entries.some((entry) => entry.id === provider.id && entry.hasKey),
  );
  return saved?.id ?? 'gemini';
}

export function isProviderReady(
  provider: AiProvider | null | undefined,
  entry: ProviderKeyEntry | null | undefined,
): boolean {
  if (!provider || provider.id === 'none') return false;
  if (provider.id === 'pro') return entry?.signedIn === true;
  if (!provider.requiresKey) return true;
  return entry?.hasKey === true;
}

export function checkProviderKeyFormat(id: string, key: string): KeyFormatCheck {
  const provider = cloudProviders.find((entry) => entry.id === id);
  if (!provider) return { valid: false, message: translate('aiKeys.chooseProvider') };
  const trimmed = key.trim();
  const label = provider.label;
  if (trimmed === '') {
    return { valid: false, message: translate('aiKeys.enterKey', { provider: label }) };
  }
  // Counted in characters (code points), as the back end counts them, not in UTF-16 units.
  const length = [...trimmed].length;
  if (length < provider.minLength) {
    return {
      valid: false,
      message: translate('aiKeys.tooShort', { provider: label, min: provider.minLength }),
    };
  }
  if (length > maxProviderKeyLength) {
    return {
      valid: false,
      message: translate('aiKeys.tooLong', { provider: label, max: maxProviderKeyLength }),
    };
  }
  if (
    provider.prefixes.length > 0 &&
    !provider.prefixes.some((prefix) => trimmed.startsWith(prefix))
  ) {
    const prefixes = provider.prefixes.join(translate('aiKeys.prefixOr'));
    return {
      valid: false,
      message: translate('aiKeys.wrongPrefix', { provider: label, prefixes }),
    };
  }
  return { valid: true, message: translate('aiKeys.looksValid', { provider: label }) };
}

export function currentProvider(settings: { aiProvider?: unknown }): AiProvider {
  return providerById(settings.aiProvider) ?? noneRow;
}

export function currentProviderKeyEntry(
  state: Pick<ProviderKeyState, 'providers'> | null | undefined,
  id: string,
  summary: { signedIn?: unknown } | null | undefined,
): ProviderKeyEntry | undefined {
  if (id === 'pro') {
    return {
      id: 'pro',
      label: 'Quillmark Pro',
      signedIn: summary?.signedIn === true,
      hasKey: false,
      masked: '',
    };
  }
  return state?.providers.find((entry) => entry.id === id);
}

export function providerMessageLabel(id: string): string {
  return providerById(id)?.label || translate('ai.providerLabel');
}
