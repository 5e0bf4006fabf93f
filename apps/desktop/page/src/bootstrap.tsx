import { createRoot, type Root } from 'react-dom/client';
import { AppRoot } from './AppRoot';
import { appVersion } from './bridge/appVersion';
import { AutomationCrashProbe } from './errors/AutomationCrashProbe';
import { installGlobalErrorListeners } from './errors/installGlobalErrorListeners';
import { InterfaceErrorBoundary } from './errors/InterfaceErrorBoundary';
import { logRendererError } from './errors/logRendererError';
import { pageStorage } from './settings/pageStorage';

export const ROOT_MISSING = 'Desktop app root element was not found.';

// Starts the page on the element with id "root".
export function bootstrap(doc: Document = document): Root {
  const container = doc.getElementById('root');
  if (!container) throw new Error(ROOT_MISSING);
  const view = doc.defaultView;
  if (view) installGlobalErrorListeners(view, appVersion, pageStorage, logRendererError);
  const root = createRoot(container);
  root.render(
    <InterfaceErrorBoundary>
      <AppRoot />
      <AutomationCrashProbe />
    </InterfaceErrorBoundary>,
  );
  return root;
}
