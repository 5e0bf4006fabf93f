// The everyday cases where a model's quadrant is corrected, as named tests of a lower-cased text.
import { wordIndex } from './wordIndex';
import { allOf, mayHoldEvery, mayHoldListed, wordList } from './wordLists';
import { phraseNeeds, phraseTest } from './wordPatterns';

type TextTest = (text: string) => boolean;

const NEAR_TERM = ['today', 'tonight', 'tomorrow', 'urgent', 'asap', 'deadline', 'due'];

const checkupSubject = phraseTest(['doctor', 'dentist', 'checkup', 'check-up', 'medical']);
const checkupAction = phraseTest([
  'book',
  'call',
  'schedule',
  'appointment',
  'checkup',
  'check-up',
]);
const checkupUrgency = phraseTest([
  ...NEAR_TERM,
  'emergency',
  'pain',
  'fever',
  'bleeding',
  'symptom',
  'symptoms',
  'injury',
  'risk',
]);

const CLEANUP_ACTIONS = [
  'clean',
  'cleanup',
  'clean up',
  'delete',
  'sort',
  'tidy',
  'organize',
  'clear',
  'rearrange',
  'unsubscribe',
];
const cleanupAction = phraseTest(CLEANUP_ACTIONS);
const cleanupObject = phraseTest([
  'random files',
  'old screenshots',
  'screenshots',
  'desktop files',
  'kitchen cabinet',
  'phone',
  'downloads folder',
  'newsletters',
  'phone icons',
]);
const cleanupOptional = phraseTest([
  'someday',
  'at some point',
  'not important',
  'not really important',
  'whenever',
  'annoying',
]);
// The words a habit needs before its pattern is tried (the index only shortens the search).
const HABIT_STARTS = ['stop', 'avoid', 'quit', 'later'];
const habitStart = phraseTest(HABIT_STARTS);
const habitWhat = phraseTest([
  'scrolling',
  'checking',
  'watching',
  'reels',
  'youtube',
  'instagram',
  'social media',
  'clips',
]);
const DISTRACTION_HABIT =
  /(?<![\p{L}\p{N}_])(?:stop|avoid|quit|later)(?![\p{L}\p{N}_]).*?(?<![\p{L}\p{N}_])(?:scrolling|checking|watching|reels|youtube|instagram|social media|clips)(?![\p{L}\p{N}_])/u;
const WASTED_TIME = ['wasting time', 'not helping anything'];
const wastedTime = phraseTest(WASTED_TIME);

const planningAction = phraseTest([
  'compare',
  'decide',
  'draft',
  'write',
  'plan',
  'review',
  'organize',
]);
const planningSubject = phraseTest([
  'product goals',
  'quarter',
  'launch plan',
  'gpu hosting',
  'classifier subscription',
  'internet plans',
  'business ideas',
  'strategy',
  'roadmap',
]);
const planningDeadline = phraseTest([...NEAR_TERM, 'client meeting', 'before the meeting']);
const saysBeforeStarts = (text: string): boolean =>
  mayHoldEvery(wordIndex(text), BEFORE_AND_STARTS) && BEFORE_STARTS.test(text);
const BEFORE_AND_STARTS = allOf(['before', 'starts']);
const BEFORE_STARTS =
  /(?<![\p{L}\p{N}_])before(?![\p{L}\p{N}_]).*(?<![\p{L}\p{N}_])starts(?![\p{L}\p{N}_])/u;

const OBLIGATION_PHRASES = [
  'client proposal',
  'proposal before',
  'vendor blocker',
  'blocker report',
  'tax form',
  'passport',
  'rent document',
  'electricity bill',
  'late fee',
  'doctor today',
  'chest pain',
  'exam is tomorrow',
  'exam tomorrow',
  'study tonight',
];
const obligationPhrase = phraseTest(OBLIGATION_PHRASES);
const obligationTime = phraseTest([
  'today',
  'tonight',
  'tomorrow',
  'deadline',
  'before the meeting starts',
  'before 5 pm',
  '18:00',
]);
const OBLIGATION_SUBJECTS = [
  'client',
  'proposal',
  'blocker',
  'tax',
  'passport',
  'rent',
  'bill',
  'payment',
  'invoice',
  'doctor',
  'pain',
  'exam',
  'study',
  'landlord',
];
const obligationSubject = phraseTest(OBLIGATION_SUBJECTS);

const coordinationAction = phraseTest([
  'reply',
  'call',
  'text',
  'email',
  'send',
  'ask',
  'forward',
  'confirm',
  'message',
  'print',
]);
const coordinationSubject = phraseTest([
  'routine customer emails',
  'scheduling question',
  'package pickup',
  'courier',
  'office directions',
  'visitor',
  'room code',
  'guest',
  'meeting room code',
  'teammate',
  'agenda',
]);

const urgentObligation: TextTest = (text) =>
  obligationPhrase(text) || (obligationTime(text) && obligationSubject(text));

/** The named tests of the guardrail rules. */
export const guardrailRules: Readonly<Record<string, TextTest>> = {
  nonUrgentCheckup: (text) => checkupSubject(text) && checkupAction(text) && !checkupUrgency(text),
  lowValueCleanup: (text) => cleanupAction(text) && cleanupObject(text) && cleanupOptional(text),
  distraction: (text) =>
    (habitStart(text) && habitWhat(text) && DISTRACTION_HABIT.test(text)) || wastedTime(text),
  strategicPlanning: (text) =>
    planningAction(text) &&
    planningSubject(text) &&
    !planningDeadline(text) &&
    !saysBeforeStarts(text),
  urgentObligation,
  routineCoordination: (text) =>
    coordinationAction(text) && coordinationSubject(text) && !urgentObligation(text),
};

// A rule of several tests tried only when the text holds a word one of them needs (one flag
// test of the text's index instead of each test).
function gated(phraseLists: readonly (readonly string[])[], holds: TextTest): TextTest {
  const needs = phraseLists.map(phraseNeeds);
  if (needs.some((words) => words === null)) return holds;
  const gate = wordList(needs.flatMap((words) => words ?? []));
  return (text) => mayHoldListed(wordIndex(text), gate) && holds(text);
}

export interface PatternRule {
  holds: TextTest;
  quadrant: 1 | 2 | 3 | 4;
  confidence: number;
  reason: string;
}

/** The pattern rules in the order they are tried; the first that holds applies. */
export const patternRules: readonly PatternRule[] = [
  {
    holds: guardrailRules.nonUrgentCheckup,
    quadrant: 2,
    confidence: 0.86,
    reason: 'Guardrail: routine checkup booking without immediate symptoms or deadline is Q2.',
  },
  {
    holds: gated(
      [CLEANUP_ACTIONS, HABIT_STARTS, WASTED_TIME],
      (text) => guardrailRules.lowValueCleanup(text) || guardrailRules.distraction(text),
    ),
    quadrant: 4,
    confidence: 0.82,
    reason: 'Guardrail: optional cleanup or distraction is Q4.',
  },
  {
    holds: guardrailRules.strategicPlanning,
    quadrant: 2,
    confidence: 0.86,
    reason: 'Guardrail: strategic planning or drafting without a near-term deadline is Q2.',
  },
  {
    holds: gated([OBLIGATION_PHRASES, OBLIGATION_SUBJECTS], guardrailRules.urgentObligation),
    quadrant: 1,
    confidence: 0.9,
    reason:
      'Guardrail: near-term health, deadline, legal, financial, client, exam, or blocker obligation is Q1.',
  },
  {
    holds: guardrailRules.routineCoordination,
    quadrant: 3,
    confidence: 0.86,
    reason: 'Guardrail: routine logistics or coordination is Q3 even when time-bound.',
  },
];
