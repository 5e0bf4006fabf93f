import { useCallback, useEffect, useRef, useState, type SetStateAction } from 'react';
import { translate } from '../texts';
import type { AiDraftItem, DraftsAdded } from './aiDraft';
import { requestClassification, requestLocalStage, type ClassifyFn } from './aiCommands';
import { currentProvider, currentProviderKeyEntry } from './aiProviders';
import { appendTranscriptLine } from '../voice/appendTranscriptLine';
import { needsReviewStatus } from './coachingText';
import type { LocalStageRunner } from './localTwoStage';
import { cleanTaskLine } from './lineCleaning';
import {
  runAiClassification,
  type HostedErrorInfo,
  type SortKeyState,
  type SortSettings,
} from './runAiClassification';
import { splitCapture } from './splitCapture';

export interface CaptureSettings extends SortSettings {
  aiProvider: string;
  reviewAiBeforeAdd: boolean;
  showAiFeedback: boolean;
}

export interface ReviewRequest {
  items: AiDraftItem[];
  status: string;
}

export interface CaptureSortingInput {
  appSettings: CaptureSettings;
  aiKeyState: SortKeyState & Parameters<typeof currentProviderKeyEntry>[0];
  proSummary: { signedIn?: boolean } | null | undefined;
  // Reviewed adds are told by the capture's status alone, so the add is not announced twice.
  onAddClassifications: (
    items: AiDraftItem[],
    options?: { reviewed?: boolean },
  ) => Promise<DraftsAdded | void>;
  onOpenReview: (request: ReviewRequest) => void;
  beginLocalRuntimeRequest: () => void;
  finishLocalRuntimeRequest: () => void;
  classify?: ClassifyFn;
  runStage?: LocalStageRunner;
  hostedErrorInfo?: (error: unknown) => HostedErrorInfo;
}

// The candidates one a line, numbered, for a model that reads a numbered list.
function numberedCapture(candidates: string[]): string {
  return candidates
    .map((candidate) => cleanTaskLine(candidate))
    .filter((line) => line !== '')
    .map((line, index) => `${index + 1}. ${line}`)
    .join('\n');
}

// The AI sidebar's capture: its text, status and the one sorting run at a time.
export function useCaptureSorting(input: CaptureSortingInput) {
  const [aiOpen, setAiOpen] = useState(false);
  const [aiText, setAiTextState] = useState('');
  const [aiStatus, setAiStatus] = useState('');
  const [aiBusy, setAiBusy] = useState(false);

  const textRef = useRef('');
  const mounted = useRef(false);
  const busy = useRef(false);
  const generation = useRef(0);
  const latest = useRef(input);
  latest.current = input;

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
      busy.current = false;
      generation.current += 1;
    };
  }, []);

  const setAiText = useCallback((next: SetStateAction<string>) => {
    if (!mounted.current) return;
    const value = typeof next === 'function' ? next(textRef.current) : next;
    textRef.current = value;
    setAiTextState(value);
  }, []);

  const appendVoiceCapture = useCallback(
    (transcript: string) => setAiText((previous) => appendTranscriptLine(previous, transcript)),
    [setAiText],
  );

  const openAi = useCallback(() => {
    if (mounted.current) setAiOpen(true);
  }, []);
  const dismissAi = useCallback(() => {
    if (mounted.current) setAiOpen(false);
  }, []);

  const classifyAiCapture = useCallback(async (): Promise<boolean> => {
    if (!mounted.current || busy.current) return false;
    const candidates = splitCapture(textRef.current);
    if (candidates.length === 0) {
      setAiStatus(translate('aiFlow.enterTasks'));
      return false;
    }
    generation.current += 1;
    const run = generation.current;
    const current = () => mounted.current && generation.current === run;
    busy.current = true;
    setAiBusy(true);
    // The last run's outcome (a failure above all) does not belong under the new run.
    setAiStatus('');
    try {
      const start = latest.current;
      const settings = start.appSettings;
      const provider = currentProvider(settings);
      const reviewFirst = settings.reviewAiBeforeAdd;
      const rawCapture = textRef.current;
      const outcome = await runAiClassification({
        candidates,
        candidateCapture: numberedCapture(candidates),
        rawCapture,
        provider,
        providerState: currentProviderKeyEntry(start.aiKeyState, provider.id, start.proSummary),
        keyState: start.aiKeyState,
        settings,
        aiAction: translate(reviewFirst ? 'aiCoaching.drafted' : 'aiCoaching.added'),
        beginLocalRuntimeRequest: start.beginLocalRuntimeRequest,
        finishLocalRuntimeRequest: start.finishLocalRuntimeRequest,
        classify: start.classify ?? requestClassification,
        runStage: start.runStage ?? requestLocalStage,
        hostedErrorInfo: start.hostedErrorInfo,
      });
      if (!current()) return false;
      if ('failure' in outcome) {
        setAiStatus(outcome.failure);
        return false;
      }
      const forced = needsReviewStatus(outcome.status);
      if (reviewFirst || forced) {
        latest.current.onOpenReview({ items: outcome.classifications, status: outcome.status });
        if (current()) {
          const count = outcome.classifications.length;
          setAiStatus(forced ? outcome.status : translate('aiFlow.reviewDrafts', { count }));
        }
        return true;
      }
      await latest.current.onAddClassifications(outcome.classifications);
      if (!current()) return false;
      if (textRef.current === rawCapture) setAiText('');
      setAiStatus(latest.current.appSettings.showAiFeedback ? outcome.status : '');
      return true;
    } finally {
      if (generation.current === run) {
        busy.current = false;
        if (mounted.current) setAiBusy(false);
      }
    }
  }, [setAiText]);

  const cancelAiCapture = useCallback(() => {
    if (!mounted.current || !busy.current) return;
    generation.current += 1;
    busy.current = false;
    setAiBusy(false);
    setAiStatus(translate('aiFlow.cancelled'));
  }, []);

  const discardAiReview = useCallback(() => {
    if (mounted.current) setAiStatus(translate('aiFlow.discarded'));
  }, []);

  // Adds the reviewed drafts (`addedBefore` of the review were added by an earlier try). The
  // capture is cleared and the add told only once every draft is added.
  const confirmAiReview = useCallback(
    async (items: AiDraftItem[], addedBefore = 0): Promise<DraftsAdded> => {
      if (!mounted.current) return { notAdded: items };
      const answer = await latest.current.onAddClassifications(items, { reviewed: true });
      const notAdded = answer?.notAdded ?? [];
      if (!mounted.current || notAdded.length > 0) return { notAdded };
      setAiText('');
      setAiStatus(translate('aiFlow.addedReviewed', { count: addedBefore + items.length }));
      return { notAdded };
    },
    [setAiText],
  );

  const currentAiProvider = currentProvider(input.appSettings);
  const currentAiProviderState = currentProviderKeyEntry(
    input.aiKeyState,
    currentAiProvider.id,
    input.proSummary,
  );

  return {
    aiOpen,
    aiText,
    aiStatus,
    aiBusy,
    currentAiProvider,
    currentAiProviderState,
    setAiText,
    appendVoiceCapture,
    openAi,
    dismissAi,
    classifyAiCapture,
    cancelAiCapture,
    discardAiReview,
    confirmAiReview,
  };
}

export type CaptureSorting = ReturnType<typeof useCaptureSorting>;
