// Local AI in two model stages: split the capture into tasks, then judge each task.
import { isPlainObject, localDate, textOf } from '@quillmark/core';
import { addDays, longDate } from './calendar';
import { captureCoverageTest } from './captureCoverage';
import { carryDates } from './carryDates';
import { extractDue } from './extractDue';
import { URGENT_WINDOW_DAYS } from './guardrails';
import { splitCapture } from './splitCapture';

export interface LocalAiSettings {
  localModel?: string;
  localBaseUrl?: string;
  localRuntimeMode?: string;
}

export interface LocalStageOptions extends LocalAiSettings {
  today?: string;
  urgentThrough?: string;
}

/** Runs one stage of `ai_local_stage` and answers its result as the command gave it. */
export type LocalStageRunner = (
  stage: 'split' | 'judge',
  text: string,
  options: LocalStageOptions,
) => Promise<unknown>;

export interface LocalTwoStageItem {
  sourceId: number;
  sourceText: string;
  title: string;
  quadrant: 1 | 2 | 3 | 4;
  confidence: number;
  reason: string;
}

export interface LocalTwoStageResult {
  provider: 'local';
  label: string;
  model: string;
  items: LocalTwoStageItem[];
  segments: string[];
  guardrails: false;
}

interface StageTaskText {
  sourceText: string;
  title: string;
}

const SENTENCE_END = /[.!?…]$/u;
const LOCAL_LABEL = 'Local AI';

const recordOf = (value: unknown): Record<string, unknown> => (isPlainObject(value) ? value : {});
const listOf = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);

// Two or more lines that each end a sentence are taken as one task a line.
function sentenceLines(capture: string): StageTaskText[] | null {
  const lines = capture
    .split(/\r?\n/u)
    .map((line) => line.trim())
    .filter((line) => line !== '');
  if (lines.length < 2 || !lines.every((line) => SENTENCE_END.test(line))) return null;
  return lines.map((line) => ({ sourceText: line, title: line.replace(/[.!?…]+$/u, '') }));
}

function splitTasks(answer: Record<string, unknown>): StageTaskText[] {
  return listOf(answer.tasks)
    .map((task) => recordOf(task))
    .map((task) => ({
      sourceText: textOf(task.sourceText).trim(),
      title: textOf(task.title).trim(),
    }))
    .filter((task) => task.sourceText !== '');
}

interface Judgement {
  important: boolean;
  urgent: boolean;
}

// The first well-formed judgement of each task number.
function judgementsById(answer: Record<string, unknown>): Map<number, Judgement> {
  const kept = new Map<number, Judgement>();
  for (const entry of listOf(answer.judgements)) {
    const judgement = recordOf(entry);
    const id =
      typeof judgement.id === 'string' && judgement.id.trim() !== ''
        ? Number(judgement.id)
        : judgement.id;
    if (typeof id !== 'number' || !Number.isInteger(id) || kept.has(id)) continue;
    if (typeof judgement.important !== 'boolean' || typeof judgement.urgent !== 'boolean') continue;
    kept.set(id, { important: judgement.important, urgent: judgement.urgent });
  }
  return kept;
}

/** Sorts a capture with the Local AI's split and judge stages; the quadrant comes from the page. */
export async function runLocalTwoStage(
  capture: string,
  settings: LocalAiSettings,
  { now = new Date(), runStage }: { now?: Date; runStage: LocalStageRunner },
): Promise<LocalTwoStageResult> {
  const stageSettings: LocalAiSettings = {
    localModel: settings.localModel,
    localBaseUrl: settings.localBaseUrl,
    localRuntimeMode: settings.localRuntimeMode,
  };
  let tasks = sentenceLines(capture);
  let label = LOCAL_LABEL;
  let model = '';
  if (tasks === null) {
    const split = recordOf(await runStage('split', capture, stageSettings));
    tasks = splitTasks(split);
    const covered = captureCoverageTest(capture);
    if (tasks.some((task) => !covered(task.sourceText))) {
      tasks = splitCapture(capture).map((segment) => ({ sourceText: segment, title: '' }));
    }
    label = textOf(split.label) || LOCAL_LABEL;
    model = textOf(split.model);
  }
  if (tasks.length === 0) {
    return { provider: 'local', label, model, items: [], segments: [], guardrails: false };
  }

  const sources = tasks.map((task) => task.sourceText);
  const dates = carryDates(
    sources.map((source) => extractDue(source, now)),
    sources,
    capture,
    now,
  );
  const today = localDate(now);
  const urgentThrough = addDays(today, URGENT_WINDOW_DAYS);
  const lines = sources.map((source, index) => {
    const due = dates[index].due;
    return `${index + 1}. ${source}${due ? ` (date: ${longDate(due)})` : ''}`;
  });
  const judge = recordOf(
    await runStage('judge', lines.join('\n'), {
      ...stageSettings,
      today: longDate(today),
      urgentThrough: longDate(urgentThrough),
    }),
  );
  const judgements = judgementsById(judge);

  const items: LocalTwoStageItem[] = [];
  tasks.forEach((task, index) => {
    const judgement = judgements.get(index + 1);
    if (!judgement) return;
    const due = dates[index].due ?? '';
    const dueSoon = due !== '' && today <= due && due <= urgentThrough;
    const urgent = judgement.urgent || dueSoon;
    const quadrant = judgement.important ? (urgent ? 1 : 2) : urgent ? 3 : 4;
    const urgency = dueSoon ? 'due in the next 3 days' : judgement.urgent ? 'urgent' : 'not urgent';
    items.push({
      sourceId: index + 1,
      sourceText: task.sourceText,
      title: task.title || task.sourceText,
      quadrant,
      confidence: 0.8,
      reason: `${judgement.important ? 'Important' : 'Not important'}; ${urgency}.`,
    });
  });
  return {
    provider: 'local',
    label: textOf(judge.label) || label,
    model: textOf(judge.model) || model,
    items,
    segments: sources,
    guardrails: false,
  };
}
