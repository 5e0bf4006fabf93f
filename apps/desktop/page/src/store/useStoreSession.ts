import { useRef, useSyncExternalStore } from 'react';
import { pageStorage } from '../settings/pageStorage';
import { translate } from '../texts';
import { sessionStore } from './sessionStore';
import { rootNotChosenPath } from './showVaultMessage';
import { useVaultWatch } from './useVaultWatch';
import {
  StoreSession,
  type SessionHistory,
  type SessionMatrices,
  type StoreSessionDeps,
  type StoreSessionState,
} from './storeSession';

export interface StoreSessionInputs {
  history: SessionHistory;
  matrices: SessionMatrices;
  deps?: Partial<StoreSessionDeps>;
}

// The frame's one store session; the latest history and settings are handed in on every render.
export function useStoreSession(inputs: StoreSessionInputs): {
  session: StoreSession;
  state: StoreSessionState;
} {
  const deps: StoreSessionDeps = {
    store: sessionStore,
    storage: pageStorage,
    translate,
    rootNotChosenPath,
    ...inputs.deps,
    history: inputs.history,
    matrices: inputs.matrices,
  };
  const ref = useRef<StoreSession | null>(null);
  if (ref.current === null) ref.current = new StoreSession(deps);
  const session = ref.current;
  session.setDeps(deps);
  const state = useSyncExternalStore(session.subscribe, session.getState, session.getState);
  useVaultWatch(session.rereadVault, session.rewatch, session.recentlyMutated);
  return { session, state };
}
