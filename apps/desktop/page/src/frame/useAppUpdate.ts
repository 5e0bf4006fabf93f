import { useEffect, useRef, useState } from 'react';
import { isDesktopApp } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import { useTranslator } from '../texts/useTranslator';
import { blurFocused } from './blurFocused';
import { checkForUpdate, installUpdate, isInstallUnderWay } from './updateCommands';
import { useStableCallback } from '../shared/useStableCallback';

export const UPDATE_CHECK_DELAY_MS = 15_000;

export interface KnownUpdate {
  version: string;
}

export interface AppUpdate {
  update: KnownUpdate | null;
  installing: boolean;
  // Another install is at work (one asked for before the page was reloaded).
  underWay: boolean;
  problem: string;
  install: () => Promise<void>;
}

export interface AppUpdateOptions {
  // Runs before the install: lets pending saves finish.
  prepareToInstall: () => Promise<unknown>;
  delayMs?: number;
}

// One update check per start of the page, after a delay; `install` downloads and installs
// the update, which ends the program, or shows why it could not.
export function useAppUpdate({
  prepareToInstall,
  delayMs = UPDATE_CHECK_DELAY_MS,
}: AppUpdateOptions): AppUpdate {
  const { t } = useTranslator();
  const [update, setUpdate] = useState<KnownUpdate | null>(null);
  const [installing, setInstalling] = useState(false);
  const [underWay, setUnderWay] = useState(false);
  const [problem, setProblem] = useState('');
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    if (!isDesktopApp()) return undefined;
    let active = true;
    const timer = setTimeout(() => {
      checkForUpdate().then(
        (answer) => {
          if (!active || !answer?.available) return;
          const version = typeof answer.version === 'string' ? answer.version : '';
          if (version !== '') setUpdate({ version });
        },
        () => undefined,
      );
    }, delayMs);
    return () => {
      active = false;
      mounted.current = false;
      clearTimeout(timer);
    };
  }, [delayMs]);

  const install = useStableCallback(async () => {
    setInstalling(true);
    setUnderWay(false);
    setProblem('');
    try {
      await prepareToInstall();
      await installUpdate();
    } catch (error) {
      if (!mounted.current) return;
      if (isInstallUnderWay(error)) setUnderWay(true);
      else setProblem(t('update.installFailed', { detail: errorText(error, String(error)) }));
      setInstalling(false);
    }
  });

  return { update, installing, underWay, problem, install };
}

// The frame's preparation: the focused editor commits its text, then the store queue runs empty.
export function settleBeforeInstall(settled: () => Promise<unknown>): () => Promise<unknown> {
  return () => {
    blurFocused();
    return settled();
  };
}
