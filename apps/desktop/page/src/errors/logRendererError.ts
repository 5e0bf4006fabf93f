import { invoke, isDesktopApp } from '../bridge/bridge';
import { formatErrorReport, type CrashRecord } from './crashRecord';

// Fire and forget: the back end writes the report to its log at level RENDERER.
export function logRendererError(record: CrashRecord | null | undefined): void {
  if (!record || !isDesktopApp()) return;
  invoke('app_log_renderer_error', { report: formatErrorReport(record) }).catch(() => undefined);
}
