import { Component, type ReactNode } from 'react';
import { appVersion } from '../bridge/appVersion';
import { crashRecordFromError } from './crashRecord';
import { CrashScreen } from './CrashScreen';
import { saveLastCrash } from './lastCrash';
import { logRendererError } from './logRendererError';

interface Props {
  children?: ReactNode;
}

interface State {
  failed: boolean;
  error: unknown;
}

// Replaces the whole interface with the recovery screen once rendering fails.
export class InterfaceErrorBoundary extends Component<Props, State> {
  state: State = { failed: false, error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { failed: true, error };
  }

  componentDidCatch(error: unknown): void {
    const record = crashRecordFromError(error, appVersion, new Date(), 'interface');
    saveLastCrash(record);
    logRendererError(record);
  }

  render(): ReactNode {
    return this.state.failed ? <CrashScreen error={this.state.error} /> : this.props.children;
  }
}
