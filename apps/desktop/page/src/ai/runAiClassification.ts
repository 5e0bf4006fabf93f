// One sort of a capture by the chosen AI type: Local AI, the hosted service or a cloud key.
import { errorText } from '../shared/errorText';
import { translate } from '../texts';
import type { AiDraftItem } from './aiDraft';
import type { ClassifyFn } from './aiCommands';
import type { ClassificationResult } from './normalizeClassification';
import { coachingText } from './coachingText';
import {
  currentLocale,
  currentTimeZone,
  hostedErrorInfo,
  waitMs,
  type HostedErrorInfo,
} from './hostedErrors';
import { runLocalTwoStage, type LocalStageRunner } from './localTwoStage';
import { mergeClassifications } from './mergeClassifications';
import { pickSegments } from './pickSegments';

// The parts of a provider row, key entry and key state that a sort reads.
export interface SortProvider {
  id: string;
  label: string;
  requiresKey: boolean;
}
export interface SortProviderState {
  hasKey?: boolean;
  signedIn?: boolean;
}
export interface SortKeyState {
  supported: boolean;
}
export interface SortSettings {
  localModel: string;
  localBaseUrl: string;
  localRuntimeMode: string;
}

export type { HostedErrorInfo };

export interface RunAiClassificationInput {
  candidates: string[];
  candidateCapture: string;
  rawCapture: string;
  provider: SortProvider;
  providerState: SortProviderState | null | undefined;
  keyState: SortKeyState;
  settings: SortSettings;
  aiAction: string;
  beginLocalRuntimeRequest: () => void;
  finishLocalRuntimeRequest: () => void;
  classify: ClassifyFn;
  runStage: LocalStageRunner;
  // Replaceable in tests; the hosted service's own reading of its errors by default.
  hostedErrorInfo?: (error: unknown) => HostedErrorInfo;
  wait?: (ms: number) => Promise<void>;
  now?: () => Date;
}

export type RunOutcome = { failure: string } | { classifications: AiDraftItem[]; status: string };

interface SortResult {
  provider: string;
  label: string;
  model: string;
  items: unknown[];
  segments?: unknown;
  guardrails?: boolean;
}

function finish(input: RunAiClassificationInput, result: SortResult, capture: string): RunOutcome {
  const segments = pickSegments(input.candidates, result, capture);
  const tagged = result.items.map((item) =>
    typeof item === 'object' && item !== null
      ? { ...item, provider: result.provider, model: result.model }
      : item,
  );
  const merge = mergeClassifications(segments, tagged, {
    capture,
    guardrails: result.guardrails,
    provider: result.provider,
    model: result.model,
    referenceDate: input.now?.(),
  });
  return {
    classifications: merge.items,
    status: coachingText(result.label, merge.items, merge, input.aiAction),
  };
}

type HostedOutcome = { result: ClassificationResult } | { failure: string };

async function hostedResult(
  input: RunAiClassificationInput,
  capture: string,
): Promise<HostedOutcome> {
  const readError = input.hostedErrorInfo ?? hostedErrorInfo;
  // Locale and time zone are read anew for each call, the retry included.
  const send = () =>
    input.classify('pro', capture, {
      segmentation: 'atomize',
      locale: currentLocale(),
      timeZone: currentTimeZone(),
    });
  try {
    return { result: await send() };
  } catch (first) {
    const info = readError(first);
    if (info.retryAfterMs === null) return { failure: info.message };
    await (input.wait ?? waitMs)(info.retryAfterMs);
    try {
      return { result: await send() };
    } catch (second) {
      return { failure: readError(second).message };
    }
  }
}

/** Runs one sort and answers its drafts and coaching text, or its failure; never throws. */
export async function runAiClassification(input: RunAiClassificationInput): Promise<RunOutcome> {
  const { provider, providerState, keyState, settings } = input;
  const capture = input.rawCapture !== '' ? input.rawCapture : input.candidateCapture;
  try {
    if (provider.id === 'local') {
      input.beginLocalRuntimeRequest();
      try {
        const result = await runLocalTwoStage(capture, settings, {
          now: input.now?.(),
          runStage: input.runStage,
        });
        return finish(input, result, capture);
      } catch (error) {
        const detail = errorText(error, translate('aiFlow.localUnavailable'));
        return { failure: translate('aiFlow.localFailed', { error: detail }) };
      } finally {
        input.finishLocalRuntimeRequest();
      }
    }
    if (provider.id === 'pro') {
      const hosted = await hostedResult(input, capture);
      return 'result' in hosted ? finish(input, hosted.result, capture) : hosted;
    }
    if (keyState.supported && providerState?.hasKey === true) {
      try {
        const result = await input.classify(provider.id, capture, { segmentation: 'atomize' });
        return finish(input, result, capture);
      } catch (error) {
        const detail = errorText(error, translate('aiFlow.providerUnavailable'));
        return { failure: translate('aiFlow.cloudFailed', { error: detail }) };
      }
    }
    if (keyState.supported && provider.requiresKey) {
      return { failure: translate('aiFlow.saveKey', { provider: provider.label }) };
    }
    return { failure: translate('aiFlow.turnOnAi') };
  } catch (error) {
    return { failure: errorText(error, translate('aiFlow.classifyFailed')) };
  }
}
