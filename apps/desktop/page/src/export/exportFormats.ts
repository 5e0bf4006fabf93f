import type { Task } from '@quillmark/core';
import { translate, type TranslateFn } from '../texts';
import { exportTasksCsv } from './exportTasksCsv';
import { exportTasksJson } from './exportTasksJson';

export type ExportFormatName = 'csv' | 'json';

export interface ExportFormat {
  /** The save dialog's filter label. */
  filterLabel: (t: TranslateFn) => string;
  /** The download's type in a browser. */
  mimeType: string;
  write: (
    tasks: readonly Partial<Task>[],
    profiles: readonly { id: string; name: string }[],
  ) => string;
}

export const exportFormats: Readonly<Record<ExportFormatName, ExportFormat>> = Object.freeze({
  csv: {
    filterLabel: (t: TranslateFn = translate) => t('export.csvFilter'),
    mimeType: 'text/csv;charset=utf-8',
    write: exportTasksCsv,
  },
  json: {
    filterLabel: () => 'JSON',
    mimeType: 'application/json',
    write: (tasks, profiles) => exportTasksJson(tasks, profiles),
  },
});
