import { translate } from '../texts/translator';

export interface StartupState {
  supported: boolean;
  enabled: boolean;
  message: string;
}

export function unsupportedStartupState(): StartupState {
  return { supported: false, enabled: false, message: translate('startup.unsupported') };
}

function truth(value: unknown): boolean {
  return !(value === false || value === null || value === 0 || value === '' || value === undefined);
}

export function normalizeStartupState(answer: unknown): StartupState {
  const record =
    answer !== null && typeof answer === 'object' ? (answer as Record<string, unknown>) : {};
  const supported = truth(record.supported);
  const message = typeof record.message === 'string' ? record.message : '';
  return {
    supported,
    enabled: truth(record.enabled),
    message: supported ? message : message || translate('startup.unsupported'),
  };
}
