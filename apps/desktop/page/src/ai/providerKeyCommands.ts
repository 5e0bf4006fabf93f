// The three provider-key commands and the reader of their replies.
import { invoke, isDesktopApp } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import { translate } from '../texts';
import {
  checkProviderKeyFormat,
  cloudProviders,
  unsupportedKeyState,
  type ProviderKeyEntry,
  type ProviderKeyState,
} from './aiProviders';

type Loose = Record<string, unknown>;

const isObject = (value: unknown): value is Loose =>
  value !== null && typeof value === 'object' && !Array.isArray(value);

const asText = (value: unknown): string =>
  value === undefined || value === null ? '' : String(value);

/** A fresh copy of the state used outside the desktop app. */
export function unsupportedKeyStateCopy(): ProviderKeyState {
  return {
    supported: unsupportedKeyState.supported,
    message: unsupportedKeyState.message,
    providers: unsupportedKeyState.providers.map((entry) => ({ ...entry })),
  };
}

/** One entry per cloud provider in table order; id and label always from the page's table. */
export function normalizeProviderKeyState(reply: unknown): ProviderKeyState {
  const state = isObject(reply) ? reply : {};
  const listed = Array.isArray(state.providers) ? state.providers.filter(isObject) : [];
  const message = asText(state.message);
  const providers: ProviderKeyEntry[] = cloudProviders.map((provider) => {
    const found = listed.find((entry) => entry.id === provider.id);
    const hasKey = found ? Boolean('hasKey' in found ? found.hasKey : found.has_key) : false;
    return {
      id: provider.id,
      label: provider.label,
      hasKey,
      masked: found && typeof found.masked === 'string' ? found.masked : '',
      ...(hasKey && found?.locked === true ? { locked: true } : {}),
    };
  });
  return {
    supported: Boolean(state.supported),
    message: message === '' ? unsupportedKeyState.message : message,
    providers,
    ...(providers.some((entry) => entry.locked) ? { locked: true } : {}),
  };
}

/** The saved-key state; a failed read answers every provider without a key and the error. */
export async function readProviderKeyState(): Promise<ProviderKeyState> {
  if (!isDesktopApp()) return unsupportedKeyStateCopy();
  try {
    return normalizeProviderKeyState(await invoke('ai_provider_key_state'));
  } catch (error) {
    return {
      ...unsupportedKeyStateCopy(),
      supported: true,
      message: errorText(error, translate('aiKeys.readFailed')),
    };
  }
}

/** Saves a key after the page's own format check; throws the failure text. */
export async function invokeSaveProviderKey(id: string, key: string): Promise<ProviderKeyState> {
  if (!isDesktopApp()) return unsupportedKeyStateCopy();
  const check = checkProviderKeyFormat(id, key);
  if (!check.valid) throw check.message;
  try {
    return normalizeProviderKeyState(
      await invoke('ai_save_provider_key', { provider: id, key: key.trim() }),
    );
  } catch (error) {
    throw errorText(error, translate('aiKeys.saveFailed'));
  }
}

/** Deletes a key; throws the failure text. */
export async function invokeDeleteProviderKey(id: string): Promise<ProviderKeyState> {
  if (!isDesktopApp()) return unsupportedKeyStateCopy();
  try {
    return normalizeProviderKeyState(await invoke('ai_delete_provider_key', { provider: id }));
  } catch (error) {
    throw errorText(error, translate('aiKeys.deleteFailed'));
  }
}
