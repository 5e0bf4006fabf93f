import { localDate, type Task } from '@quillmark/core';
import { invoke, isDesktopApp } from '../bridge/bridge';
import { translate, type TranslateFn } from '../texts';
import { exportFormats, type ExportFormatName } from './exportFormats';

export interface ExportResult {
  destination: string;
  count: number;
}

export function exportFileName(format: string, now: Date = new Date()): string {
  return `Quillmark-AI-tasks-${localDate(now)}.${format}`;
}

function isFormatName(format: string): format is ExportFormatName {
  return Object.prototype.hasOwnProperty.call(exportFormats, format);
}

/**
 * Exports every given task as one file. In the desktop app the back end asks where to save
 * it; in a browser the file is downloaded. Null: the user cancelled the save dialog.
 * Rejects with the back end's text when the file could not be written.
 */
export async function exportTasks(
  format: string,
  tasks: readonly Partial<Task>[],
  profiles: readonly { id: string; name: string }[],
  now: Date = new Date(),
  t: TranslateFn = translate,
): Promise<ExportResult | null> {
  if (!isFormatName(format)) throw new Error(`Unknown export format: ${format}`);
  const spec = exportFormats[format];
  const content = spec.write(tasks, profiles);
  const count = tasks.length;
  const defaultName = exportFileName(format, now);
  if (isDesktopApp()) {
    const destination = await invoke<string | null>('export_write_file', {
      format,
      content,
      title: t('export.dialogTitle'),
      filterName: spec.filterLabel(t),
      defaultName,
    });
    if (destination === null || destination === undefined) return null;
    return { destination: String(destination), count };
  }
  downloadText(content, spec.mimeType, defaultName);
  return { destination: defaultName, count };
}

function downloadText(content: string, type: string, fileName: string): void {
  const url = URL.createObjectURL(new Blob([content], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.style.display = 'none';
  document.body.appendChild(link);
  try {
    link.click();
  } finally {
    link.remove();
    URL.revokeObjectURL(url);
  }
}
