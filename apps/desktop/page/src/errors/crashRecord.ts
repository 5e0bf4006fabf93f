import { scrubErrorText } from './scrubErrorText';

export type CrashSource = 'interface' | 'dialog' | 'background';

export interface CrashRecord {
  message: string;
  at: string;
  name: string;
  version: string;
  source: CrashSource;
  stack: string;
}

export const crashSourceDescriptions: Readonly<Record<CrashSource, string>> = Object.freeze({
  interface: 'The interface stopped and showed the recovery screen',
  dialog: 'A dialog stopped and was replaced by an error message',
  background: 'Background work failed while the interface kept running',
});

const messageLimit = 500;
const stackLimit = 4000;

function isCrashSource(value: unknown): value is CrashSource {
  return value === 'interface' || value === 'dialog' || value === 'background';
}

function asText(value: unknown): string {
  return value === null || value === undefined ? '' : String(value);
}

function field(value: object, key: string): unknown {
  return (value as Record<string, unknown>)[key];
}

export function normalizeCrashRecord(value: unknown): CrashRecord | null {
  if (value === null || typeof value !== 'object') return null;
  const message = scrubErrorText(field(value, 'message')).trim().slice(0, messageLimit);
  const at = asText(field(value, 'at')).trim();
  if (message === '' || at === '') return null;
  const source = field(value, 'source');
  return {
    message,
    at,
    name: asText(field(value, 'name')).trim() || 'Error',
    version: asText(field(value, 'version')).trim(),
    source: isCrashSource(source) ? source : 'interface',
    stack: scrubErrorText(field(value, 'stack')).slice(0, stackLimit),
  };
}

function errorMessage(error: unknown): string {
  const message = error !== null && typeof error === 'object' ? field(error, 'message') : undefined;
  const text = asText(message);
  if (text !== '') return text;
  if (error) return asText(error);
  return 'Unknown error';
}

function errorField(error: unknown, key: string): unknown {
  return error !== null && typeof error === 'object' ? field(error, key) : undefined;
}

export function crashRecordFromError(
  error: unknown,
  version: string,
  moment: Date = new Date(),
  source: CrashSource = 'interface',
): CrashRecord | null {
  let at = '';
  try {
    at = moment.toISOString();
  } catch {
    at = '';
  }
  return normalizeCrashRecord({
    name: errorField(error, 'name'),
    message: errorMessage(error),
    stack: errorField(error, 'stack'),
    version,
    source,
    at,
  });
}

export function formatErrorReport(record: CrashRecord | null | undefined): string {
  if (!record) return '';
  const lines = [
    'Quillmark AI error report',
    `Version: ${record.version || 'unknown'}`,
    `When: ${record.at}`,
    `Where: ${crashSourceDescriptions[record.source]}`,
    `Error: ${record.name}: ${record.message}`,
  ];
  if (record.stack !== '') lines.push(`\n${record.stack}`);
  return lines.join('\n').trim();
}
