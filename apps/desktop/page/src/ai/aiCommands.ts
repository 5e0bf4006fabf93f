// Page wrappers of the sorting commands and of the Local AI runtime's stop.
import { invoke, isDesktopApp } from '../bridge/bridge';
import { errorText } from '../shared/errorText';
import { translate } from '../texts';
import type { LocalStageOptions } from './localTwoStage';
import {
  normalizeClassificationResult,
  type ClassificationResult,
} from './normalizeClassification';

export interface ClassifyOptions {
  localModel?: string;
  localBaseUrl?: string;
  localRuntimeMode?: string;
  segmentation?: string;
  locale?: string;
  timeZone?: string;
}

export type ClassifyFn = (
  provider: string,
  text: string,
  options?: ClassifyOptions,
) => Promise<ClassificationResult>;

const text = (value: string | undefined) => value ?? '';

/** Sorts a capture with a provider; throws the command's text. */
export const requestClassification: ClassifyFn = async (provider, capture, options = {}) => {
  if (!isDesktopApp()) throw translate('aiFlow.desktopOnly');
  try {
    const answer = await invoke('ai_classify_tasks', {
      provider,
      text: capture,
      localModel: text(options.localModel),
      localBaseUrl: text(options.localBaseUrl),
      localRuntimeMode: text(options.localRuntimeMode),
      segmentation: text(options.segmentation),
      locale: text(options.locale),
      timeZone: text(options.timeZone),
    });
    return normalizeClassificationResult(answer);
  } catch (error) {
    throw errorText(error, translate('aiFlow.classifyFailed'));
  }
};

/** One stage of the Local AI; the answer as the command gave it. */
export async function requestLocalStage(
  stage: 'split' | 'judge',
  capture: string,
  options: LocalStageOptions = {},
): Promise<unknown> {
  if (!isDesktopApp()) throw translate('aiFlow.desktopOnly');
  try {
    return await invoke('ai_local_stage', {
      stage,
      text: capture,
      today: text(options.today),
      urgentThrough: text(options.urgentThrough),
      localModel: text(options.localModel),
      localBaseUrl: text(options.localBaseUrl),
      localRuntimeMode: text(options.localRuntimeMode),
    });
  } catch (error) {
    throw errorText(error, translate('aiFlow.localStageFailed'));
  }
}

/** True when the back end stopped a runtime it had started; never throws. */
export async function stopLocalRuntimeIfOwned(): Promise<boolean> {
  if (!isDesktopApp()) return false;
  try {
    return (await invoke('ai_stop_local_runtime_if_owned')) === true;
  } catch {
    return false;
  }
}
