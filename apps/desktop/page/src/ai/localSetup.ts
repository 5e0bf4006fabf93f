// The Local AI setup checks and the AI setup test of the settings tab.
import { errorText } from '../shared/errorText';
import { appSettingsDefaults } from '../settings/appSettings';
import { translate } from '../texts';
import type { ClassifyFn } from './aiCommands';

export const setupSteps = ['install', 'server', 'model'] as const;
export type SetupStep = (typeof setupSteps)[number];
export type SetupStatus = 'ok' | 'failed' | 'unknown';

export interface SetupStepView {
  id: SetupStep;
  status: SetupStatus;
  title: string;
  detail: string;
  note: string;
  copy: { label: string; value: string } | null;
}

export interface AiTestResult {
  ok: boolean;
  message: string;
}

export const setupTestCapture = 'Reply to the vendor by Friday';
export const smallerLocalModel = 'qwen/qwen3.5-9b';
export const localRuntimeDownloadPage = 'https://lmstudio.ai/download';

interface LocalFields {
  localModel?: string;
  localBaseUrl?: string;
  localRuntimeMode?: string;
}

interface ProviderRow {
  id: string;
  label?: string;
}

const STEP_MARKS: readonly [SetupStep, readonly string[]][] = [
  ['install', ['lm studio cli (`lms`) was not found', 'run lm studio cli:']],
  ['model', ['is not installed in lm studio']],
  ['server', ['cannot reach local ai', 'already running on port', 'local ai server url']],
];

/** The setup step that an error text names, if any. */
export function setupStepOfError(error: string): SetupStep | null {
  const text = error.toLowerCase();
  for (const [step, marks] of STEP_MARKS) {
    if (marks.some((mark) => text.includes(mark))) return step;
  }
  return null;
}

export function localModelSizeNote(): string {
  return translate('localSetup.sizeNote', {
    model: appSettingsDefaults.localModel,
    smaller: smallerLocalModel,
  });
}

const DETAIL_SUFFIX: Record<SetupStatus, string> = {
  ok: 'Ok',
  failed: 'Missing',
  unknown: 'Unknown',
};

export function setupStepView(
  step: SetupStep,
  status: SetupStatus,
  model: string,
  baseUrl: string,
): SetupStepView {
  const suffix = DETAIL_SUFFIX[status];
  if (step === 'install') {
    return {
      id: step,
      status,
      title: translate('localSetup.installedTitle'),
      detail: translate(`localSetup.installed${suffix}`),
      note: '',
      copy:
        status === 'ok'
          ? null
          : { label: translate('localSetup.copyLink'), value: localRuntimeDownloadPage },
    };
  }
  if (step === 'server') {
    return {
      id: step,
      status,
      title: translate('localSetup.serverTitle'),
      detail: translate(`localSetup.server${suffix}`, { url: baseUrl }),
      note: '',
      copy: null,
    };
  }
  return {
    id: step,
    status,
    title: translate('localSetup.modelTitle', { model }),
    detail: translate(`localSetup.model${suffix}`),
    note: status === 'ok' ? '' : localModelSizeNote(),
    copy:
      status === 'ok'
        ? null
        : { label: translate('localSetup.copyCommand'), value: `lms get ${model}` },
  };
}

/** The three step views for the settings and the last test result. */
export function localSetupSteps(
  settings: LocalFields,
  result: AiTestResult | null | undefined,
): SetupStepView[] {
  const model = settings.localModel?.trim() || appSettingsDefaults.localModel;
  const baseUrl = settings.localBaseUrl?.trim() || appSettingsDefaults.localBaseUrl;
  const failedAt = result && !result.ok ? setupStepOfError(result.message) : null;
  const failedIndex = failedAt === null ? -1 : setupSteps.indexOf(failedAt);
  return setupSteps.map((step, index) => {
    let status: SetupStatus = 'unknown';
    if (result?.ok) status = 'ok';
    else if (failedIndex >= 0) {
      status = index < failedIndex ? 'ok' : index === failedIndex ? 'failed' : 'unknown';
    }
    return setupStepView(step, status, model, baseUrl);
  });
}

export function testingLabel(provider: ProviderRow): string {
  if (provider.id === 'local') return translate('localSetup.testingLocal');
  return translate('localSetup.testing', {
    provider: provider.label || translate('localSetup.theProvider'),
  });
}

/** "3.2s" below ten seconds, else whole seconds ("12s"). */
export function formatSeconds(milliseconds: number): string {
  const seconds = Math.max(0, milliseconds) / 1000;
  return seconds < 10 ? `${seconds.toFixed(1)}s` : `${Math.round(seconds)}s`;
}

export interface AiSetupTestInput {
  provider: ProviderRow;
  settings: LocalFields;
  classify: ClassifyFn;
  clock?: () => number;
}

/** Sorts the fixed test capture once; never throws. */
export async function testAiSetup({
  provider,
  settings,
  classify,
  clock = Date.now,
}: AiSetupTestInput): Promise<AiTestResult> {
  const started = clock();
  const local = provider.id === 'local';
  const options = local
    ? {
        localModel: settings.localModel,
        localBaseUrl: settings.localBaseUrl,
        localRuntimeMode: settings.localRuntimeMode,
        segmentation: 'atomize',
      }
    : { segmentation: 'atomize' };
  try {
    const answer = await classify(provider.id, setupTestCapture, options);
    const label = local ? translate('localSetup.localAi') : provider.label || '';
    const model = answer.model || (local ? settings.localModel || '' : provider.label || '');
    return {
      ok: true,
      message: translate('localSetup.answered', {
        provider: label,
        model,
        seconds: formatSeconds(clock() - started),
      }),
    };
  } catch (error) {
    return { ok: false, message: errorText(error, translate('aiSettings.testFailed')) };
  }
}
