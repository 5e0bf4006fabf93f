// The saved provider keys as the page shows them; mounted once by the page root. One key
// operation at a time; answers that arrive after a newer operation or after unmount are dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import { errorText } from '../shared/errorText';
import { translate } from '../texts';
import {
  checkProviderKeyFormat,
  providerMessageLabel,
  unsupportedKeyState,
  type ProviderKeyState,
} from './aiProviders';
import {
  invokeDeleteProviderKey,
  invokeSaveProviderKey,
  readProviderKeyState,
} from './providerKeyCommands';

export interface ProviderKeys {
  aiKeyState: ProviderKeyState;
  aiKeyBusy: boolean;
  aiKeyStatus: string;
  refreshAiProviderKeys: () => Promise<void>;
  /** Resolves to true when the key was saved. */
  saveProviderKey: (id: string, key: string) => Promise<boolean>;
  deleteProviderKey: (id: string) => Promise<void>;
  /** Resolves to true when every saved key was removed. */
  deleteAllProviderKeys: () => Promise<boolean>;
}

export function useProviderKeys(): ProviderKeys {
  const [aiKeyState, setAiKeyState] = useState<ProviderKeyState>(unsupportedKeyState);
  const [aiKeyBusy, setAiKeyBusy] = useState(false);
  const [aiKeyStatus, setAiKeyStatus] = useState('');
  const latest = useRef<ProviderKeyState>(unsupportedKeyState);
  const mounted = useRef(false);
  const locked = useRef(false);
  const generation = useRef(0);

  const isCurrent = (taken: number) => mounted.current && generation.current === taken;

  const applyState = useCallback((state: ProviderKeyState) => {
    latest.current = state;
    setAiKeyState(state);
  }, []);

  // Takes the lock and answers the operation's generation, or null when it cannot begin.
  const begin = useCallback((): number | null => {
    if (!mounted.current || locked.current) return null;
    locked.current = true;
    generation.current += 1;
    setAiKeyBusy(true);
    return generation.current;
  }, []);

  const end = useCallback((taken: number) => {
    if (!isCurrent(taken)) return;
    locked.current = false;
    setAiKeyBusy(false);
  }, []);

  useEffect(() => {
    mounted.current = true;
    const taken = generation.current;
    readProviderKeyState().then(
      (state) => {
        if (isCurrent(taken)) applyState(state);
      },
      (error) => {
        if (isCurrent(taken)) setAiKeyStatus(errorText(error, translate('aiKeys.readFailed')));
      },
    );
    return () => {
      mounted.current = false;
      locked.current = false;
      generation.current += 1;
    };
  }, [applyState]);

  const refreshAiProviderKeys = useCallback(async () => {
    const taken = begin();
    if (taken === null) return;
    try {
      const state = await readProviderKeyState();
      if (isCurrent(taken)) {
        applyState(state);
        setAiKeyStatus(state.message);
      }
    } catch (error) {
      if (isCurrent(taken)) setAiKeyStatus(errorText(error, translate('aiKeys.readFailed')));
    } finally {
      end(taken);
    }
  }, [applyState, begin, end]);

  const saveProviderKey = useCallback(
    async (id: string, key: string): Promise<boolean> => {
      if (!mounted.current || locked.current) return false;
      const check = checkProviderKeyFormat(id, key);
      if (!check.valid) {
        setAiKeyStatus(check.message);
        return false;
      }
      const taken = begin();
      if (taken === null) return false;
      try {
        const state = await invokeSaveProviderKey(id, key);
        if (!isCurrent(taken)) return false;
        applyState(state);
        setAiKeyStatus(translate('aiKeys.saved', { provider: providerMessageLabel(id) }));
        return true;
      } catch (error) {
        if (isCurrent(taken)) setAiKeyStatus(errorText(error, translate('aiKeys.saveFailed')));
        return false;
      } finally {
        end(taken);
      }
    },
    [applyState, begin, end],
  );

  const deleteProviderKey = useCallback(
    async (id: string) => {
      const taken = begin();
      if (taken === null) return;
      try {
        const state = await invokeDeleteProviderKey(id);
        if (isCurrent(taken)) {
          applyState(state);
          setAiKeyStatus(translate('aiKeys.removed', { provider: providerMessageLabel(id) }));
        }
      } catch (error) {
        if (isCurrent(taken)) setAiKeyStatus(errorText(error, translate('aiKeys.deleteFailed')));
      } finally {
        end(taken);
      }
    },
    [applyState, begin, end],
  );

  const deleteAllProviderKeys = useCallback(async (): Promise<boolean> => {
    if (!mounted.current || locked.current) return false;
    const saved = latest.current.providers.filter((entry) => entry.hasKey);
    if (saved.length === 0) {
      setAiKeyStatus(translate('aiKeys.noneToRemove'));
      return false;
    }
    const taken = begin();
    if (taken === null) return false;
    try {
      for (const entry of saved) await invokeDeleteProviderKey(entry.id);
      const state = await readProviderKeyState();
      if (!isCurrent(taken)) return false;
      applyState(state);
      setAiKeyStatus(translate('aiKeys.allRemoved'));
      return true;
    } catch (error) {
      const text = errorText(error, translate('aiKeys.removeAllFailed'));
      if (isCurrent(taken)) {
        try {
          const state = await readProviderKeyState();
          if (isCurrent(taken)) applyState(state);
        } catch {
          // The remaining keys stay as last shown.
        }
        if (isCurrent(taken)) setAiKeyStatus(text);
      }
      return false;
    } finally {
      end(taken);
    }
  }, [applyState, begin, end]);

  return {
    aiKeyState,
    aiKeyBusy,
    aiKeyStatus,
    refreshAiProviderKeys,
    saveProviderKey,
    deleteProviderKey,
    deleteAllProviderKeys,
  };
}
