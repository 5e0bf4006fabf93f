import { addDaysToDate, localDate, type Quadrant, type Task } from '@quillmark/core';
import { translate, type TranslateFn } from '../texts/translator';

export interface WelcomeExample {
  quadrant: Quadrant;
  titleKey: string;
  textKey: string;
  // Days from today, or null for no due date.
  dueInDays: number | null;
}

// The four example tasks of the welcome tour, one per quadrant.
export const welcomeExamples: readonly WelcomeExample[] = [
  { quadrant: 1, titleKey: 'welcome.example1Title', textKey: 'welcome.example1Text', dueInDays: 1 },
  {
    quadrant: 2,
    titleKey: 'welcome.example2Title',
    textKey: 'welcome.example2Text',
    dueInDays: null,
  },
  { quadrant: 3, titleKey: 'welcome.example3Title', textKey: 'welcome.example3Text', dueInDays: 0 },
  {
    quadrant: 4,
    titleKey: 'welcome.example4Title',
    textKey: 'welcome.example4Text',
    dueInDays: null,
  },
];

export interface WelcomeExampleInput {
  title: string;
  quadrant: Quadrant;
  originalText: string;
  source: 'manual';
  due: string;
}

// The examples as task inputs for the given day (local calendar).
export function welcomeExampleInputs(
  now: Date = new Date(),
  t: TranslateFn = translate,
): WelcomeExampleInput[] {
  const today = localDate(now);
  return welcomeExamples.map((example) => ({
    title: t(example.titleKey),
    quadrant: example.quadrant,
    originalText: t(example.textKey),
    source: 'manual',
    due: example.dueInDays === null ? '' : addDaysToDate(today, example.dueInDays),
  }));
}

// The examples not yet among the tasks of the matrix (same title and quadrant, any status).
export function examplesNotHeld<T extends { title: string; quadrant: Quadrant }>(
  examples: readonly T[],
  tasks: readonly Task[],
  matrixId: string,
): T[] {
  return examples.filter(
    (example) =>
      !tasks.some(
        (task) =>
          task.matrixId === matrixId &&
          task.quadrant === example.quadrant &&
          task.title === example.title,
      ),
  );
}
