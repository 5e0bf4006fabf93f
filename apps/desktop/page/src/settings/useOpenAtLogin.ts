import { useCallback, useEffect, useRef, useState } from 'react';
import { invoke, isDesktopApp } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import { translate } from '../texts/translator';
import { normalizeStartupState, unsupportedStartupState, type StartupState } from './startupState';

export interface OpenAtLoginOptions {
  onStateChange?: (state: StartupState) => void;
  onError?: (message: string) => void;
}

export interface OpenAtLoginState {
  startupState: StartupState;
  startupBusy: boolean;
  updateStartupEnabled: (enabled: boolean) => void;
}

async function readStartupState(): Promise<StartupState> {
  if (!isDesktopApp()) return unsupportedStartupState();
  return normalizeStartupState(await invoke('app_startup_state'));
}

// Mirrors the back end's launch-at-login state; the last request wins.
export function useOpenAtLogin({
  onStateChange,
  onError,
}: OpenAtLoginOptions = {}): OpenAtLoginState {
  const [startupState, setStartupState] = useState<StartupState>(unsupportedStartupState);
  const [startupBusy, setStartupBusy] = useState(false);
  const request = useRef(0);
  const mounted = useRef(false);
  const changing = useRef(false);
  const callbacks = useRef({ onStateChange, onError });
  callbacks.current = { onStateChange, onError };

  const apply = useCallback((state: StartupState) => {
    setStartupState(state);
    callbacks.current.onStateChange?.(state);
  }, []);

  const report = useCallback((message: string) => {
    callbacks.current.onError?.(message);
  }, []);

  useEffect(() => {
    mounted.current = true;
    const id = ++request.current;
    readStartupState().then(
      (state) => {
        if (mounted.current && request.current === id) apply(state);
      },
      (error: unknown) => {
        if (!mounted.current || request.current !== id) return;
        const message = errorText(error, translate('startup.readFailed'));
        apply({ supported: true, enabled: false, message });
        report(message);
      },
    );
    return () => {
      mounted.current = false;
      request.current += 1;
    };
  }, [apply, report]);

  const updateStartupEnabled = useCallback(
    (enabled: boolean) => {
      if (changing.current || !mounted.current) return;
      changing.current = true;
      const id = ++request.current;
      const isCurrent = () => mounted.current && request.current === id;
      setStartupBusy(true);

      const change = isDesktopApp()
        ? invoke('app_set_startup_enabled', { enabled }).then(normalizeStartupState)
        : Promise.resolve(unsupportedStartupState());

      change
        .then(
          (state) => {
            if (!isCurrent()) return;
            apply(state);
            if (state.supported && state.enabled !== enabled) {
              report(translate('startup.updateFailed'));
            }
          },
          async (error: unknown) => {
            if (!isCurrent()) return;
            report(errorText(error, translate('startup.updateFailed')));
            try {
              const state = await readStartupState();
              if (isCurrent()) apply(state);
            } catch {
              // The switch keeps its last known state.
            }
          },
        )
        .finally(() => {
          changing.current = false;
          if (isCurrent()) setStartupBusy(false);
        });
    },
    [apply, report],
  );

  return { startupState, startupBusy, updateStartupEnabled };
}
