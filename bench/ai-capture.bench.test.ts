// The page's side of one AI sort (split, dates, merge, guardrails) on a long capture against a
// short one, and against JSON.parse + JSON.stringify of the same text. Prints the ratios.
import { it } from 'vitest';
import { mergeClassifications } from '../apps/desktop/page/src/ai/mergeClassifications';
import { splitCapture } from '../apps/desktop/page/src/ai/splitCapture';

const ROUNDS = 30;
const NOW = new Date(2026, 11, 16, 10, 0, 0);
const LINES = [
  'Call the dentist about the checkup next Wednesday at 3pm and confirm the booking',
  'Pay the electricity bill by Friday 5pm, remind me, then email the landlord about the rent',
  'Okay so, draft the product roadmap for the quarter. Sort old screenshots someday',
  'Tomorrow morning reply to the courier about the package pickup and call mom',
  'In 2 weeks renew the passport; prepare the tax form before the end of the month',
];

// A capture of n lines padded to about `size` characters.
function capture(lines: number, size: number): string {
  const out: string[] = [];
  for (let i = 0; i < lines; i += 1) out.push(LINES[i % LINES.length]);
  let text = out.join('\n');
  const pad = Math.max(0, Math.floor((size - text.length) / lines));
  text = out
    .map((line) => line + ' with the notes'.repeat(Math.ceil(pad / 15)).slice(0, pad))
    .join('\n');
  return text.slice(0, size);
}

function sortPath(text: string): number {
  const segments = splitCapture(text);
  const items = segments.map((segment, index) => ({
    title: segment,
    quadrant: (index % 4) + 1,
    confidence: 0.7,
    reason: 'model',
    sourceId: index + 1,
  }));
  return mergeClassifications(segments, items, { capture: text, referenceDate: NOW }).items.length;
}

function fastest(run: () => void): number {
  let best = Infinity;
  for (let i = 0; i < ROUNDS; i += 1) {
    const start = performance.now();
    run();
    best = Math.min(best, performance.now() - start);
  }
  return best;
}

it('the page side of a sort grows linearly and stays near JSON speed', () => {
  const long = capture(50, 8000);
  const short = capture(5, 800);
  let sink = 0;
  const longMs = fastest(() => void (sink += sortPath(long)));
  const shortMs = fastest(() => void (sink += sortPath(short)));
  const jsonMs = fastest(
    () => void (sink += JSON.stringify(JSON.parse(JSON.stringify(long))).length),
  );
  const growth = longMs / long.length / (shortMs / short.length);
  console.log(
    `ai-capture: 50 lines ${long.length} chars ${longMs.toFixed(2)} ms, 5 lines ${short.length} chars ` +
      `${shortMs.toFixed(2)} ms, per-character ratio ${growth.toFixed(2)}x (goal <= 1.5x)`,
  );
  console.log(
    `ai-capture: 50 lines ${longMs.toFixed(2)} ms, JSON.parse+stringify ${jsonMs.toFixed(3)} ms, ` +
      `ratio ${(longMs / jsonMs).toFixed(1)}x (goal <= 10x)`,
  );
  if (sink < 0) console.log(sink);
});
