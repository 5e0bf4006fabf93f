import { useEffect, useState } from 'react';
import { isDesktopApp } from '../bridge/bridge';
import { reportUpdateStart } from './updateCommands';

export interface UpdateStart {
  // The version of an update that did not start and was taken back; empty when none.
  undoneVersion: string;
  dismissUndone: () => void;
}

// Once per start of the page: confirms that this version came up, so an update just
// installed stays, and learns whether an earlier update was taken back.
export function useUpdateStart(): UpdateStart {
  const [undoneVersion, setUndoneVersion] = useState('');

  useEffect(() => {
    if (!isDesktopApp()) return undefined;
    let active = true;
    reportUpdateStart().then(
      (answer) => {
        const version = typeof answer?.undoneVersion === 'string' ? answer.undoneVersion : '';
        if (active && version !== '') setUndoneVersion(version);
      },
      () => undefined,
    );
    return () => {
      active = false;
    };
  }, []);

  return { undoneVersion, dismissUndone: () => setUndoneVersion('') };
}
