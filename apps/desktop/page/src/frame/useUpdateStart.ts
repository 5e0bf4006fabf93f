import { useEffect, useState } from 'react';
import { isDesktopApp } from '../bridge/bridge';
import { reportUpdateStart, type UpdateStartReport } from './updateCommands';

export interface UpdateStart extends UpdateStartReport {
  dismiss: () => void;
}

const nothing: UpdateStartReport = { undoneVersion: '', previousKept: '', confirmProblem: '' };

function text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

// Once per start of the page: confirms that this version came up, so an update just
// installed stays, and learns whether an earlier update was taken back and whether this
// confirmation could not be recorded.
export function useUpdateStart(): UpdateStart {
  const [report, setReport] = useState(nothing);

  useEffect(() => {
    if (!isDesktopApp()) return undefined;
    let active = true;
    reportUpdateStart().then(
      (answer) => {
        const next = {
          undoneVersion: text(answer?.undoneVersion),
          previousKept: text(answer?.previousKept),
          confirmProblem: text(answer?.confirmProblem),
        };
        if (active && (next.undoneVersion !== '' || next.confirmProblem !== '')) setReport(next);
      },
      () => undefined,
    );
    return () => {
      active = false;
    };
  }, []);

  return { ...report, dismiss: () => setReport(nothing) };
}
