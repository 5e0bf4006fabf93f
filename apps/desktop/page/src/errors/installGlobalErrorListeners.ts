import { pageStorage, type PageStorage } from '../settings/pageStorage';
import { crashRecordFromError, type CrashRecord } from './crashRecord';
import { isIgnoredErrorText, isOpaqueScriptError } from './ignoredErrors';
import { saveLastCrash } from './lastCrash';

export type CrashReporter = (record: CrashRecord) => void;

function failureText(value: unknown): string {
  if (value !== null && typeof value === 'object' && 'message' in value) {
    const message = (value as { message: unknown }).message;
    if (message !== null && message !== undefined && String(message) !== '') return String(message);
  }
  return value === null || value === undefined ? '' : String(value);
}

// Records uncaught errors and unhandled rejections; returns the function that removes them.
export function installGlobalErrorListeners(
  target: Window,
  version: string,
  storage: PageStorage = pageStorage,
  reporter: CrashReporter = () => undefined,
): () => void {
  const record = (value: unknown) => {
    if (isIgnoredErrorText(failureText(value))) return;
    const crash = crashRecordFromError(value, version, new Date(), 'background');
    if (!crash) return;
    saveLastCrash(crash, storage);
    reporter(crash);
  };

  const onError = (event: ErrorEvent) => {
    if (isOpaqueScriptError(event.error, event.message)) return;
    const error: unknown = event.error;
    record(error !== null && error !== undefined ? error : event.message);
  };
  const onRejection = (event: PromiseRejectionEvent) => record(event.reason);

  target.addEventListener('error', onError);
  target.addEventListener('unhandledrejection', onRejection);
  return () => {
    target.removeEventListener('error', onError);
    target.removeEventListener('unhandledrejection', onRejection);
  };
}
