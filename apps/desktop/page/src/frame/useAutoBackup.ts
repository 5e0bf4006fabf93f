import { localDate } from '@quillmark/core';
import { useEffect, useState } from 'react';
import { isDesktopApp } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import type { VaultRoot } from '../store/storeTypes';
import { translate } from '../texts/translator';
import { runAutoBackup } from './shellCommands';

export const AUTO_BACKUP_INTERVAL_MS = 21_600_000;

export type QueueStep = <T>(step: () => Promise<T> | T) => Promise<T>;

export interface AutoBackupState {
  latest: string;
  problem: string;
}

// The daily backup: asked for at start and every six hours, through the store's one queue; the
// back end decides whether one is due today.
export function useAutoBackup(
  folder: VaultRoot | null | undefined,
  enabled: boolean,
  queue: QueueStep,
  onProblem: (text: string) => void,
): AutoBackupState {
  const [state, setState] = useState<AutoBackupState>({ latest: '', problem: '' });
  const rootPath = folder?.kind === 'desktop' ? folder.path : '';
  const queueRef = useLatest(queue);
  const problemRef = useLatest(onProblem);

  useEffect(() => {
    if (!isDesktopApp() || rootPath === '' || !enabled) return undefined;
    let active = true;
    let reported = false;
    const run = () => {
      queueRef
        .current(() => runAutoBackup(rootPath, localDate()))
        .then(
          (status) => {
            if (!active) return;
            setState({
              latest: typeof status.latest === 'string' ? status.latest : '',
              problem: '',
            });
          },
          (error: unknown) => {
            if (!active) return;
            const problem = translate('vault.autoBackupFailed', { detail: errorText(error) });
            setState((current) => ({ ...current, problem }));
            if (!reported) {
              reported = true;
              problemRef.current(problem);
            }
          },
        );
    };
    run();
    const timer = setInterval(run, AUTO_BACKUP_INTERVAL_MS);
    return () => {
      active = false;
      clearInterval(timer);
    };
  }, [rootPath, enabled, queueRef, problemRef]);

  return state;
}

function useLatest<T>(value: T): { current: T } {
  const [ref] = useState(() => ({ current: value }));
  ref.current = value;
  return ref;
}
