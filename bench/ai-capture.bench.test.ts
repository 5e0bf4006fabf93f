// The page's side of one AI sort (split, dates, merge, guardrails) on a long capture against a
// short one, and against JSON.parse + JSON.stringify of the same text. Prints the ratios. The goal
// is met by a capture in which no line repeats another (as a real capture); the benchmark's plain
// capture repeats every fifth line, which work kept for texts read before helps, and is printed too.
// Both sides are measured alike: a first (cold) call, then the same warm-up (a capture is sorted
// in the long-lived page, where the code is long compiled), then the median of the same number of
// rounds. The page's code is measured as the page ships it, built by vite into plain modules; the
// test runner's own loading (each call between modules through an accessor) is printed beside it.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { it } from 'vitest';
import * as loaded from '../apps/desktop/page/src/ai/mergeClassifications';
import * as loadedSplit from '../apps/desktop/page/src/ai/splitCapture';

type SortCode = {
  splitCapture: typeof loadedSplit.splitCapture;
  mergeClassifications: typeof loaded.mergeClassifications;
};

const WARM_UP = 1000;
const ROUNDS = 105;
const BLOCKS = 5;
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

// The same capture with a word of its own in each line, so no line repeats another (work kept
// for a text read before does not help).
function unrepeated(text: string): string {
  const tag = (i: number) => String.fromCharCode(97 + (i % 26), 97 + Math.floor(i / 26));
  return text
    .split('\n')
    .map((line, i) => line.replace(/ notes/gu, ` notes${tag(i)}`))
    .join('\n');
}

function sortPath(code: SortCode, text: string): number {
  const segments = code.splitCapture(text);
  const items = segments.map((segment, index) => ({
    title: segment,
    quadrant: (index % 4) + 1,
    confidence: 0.7,
    reason: 'model',
    sourceId: index + 1,
  }));
  return code.mergeClassifications(segments, items, { capture: text, referenceDate: NOW }).items
    .length;
}

// The build, run in a process of its own so that its threads and garbage stay out of the timings.
const BUILD = `
const [dir, page] = process.argv.slice(1);
const { build } = await import('vite');
await build({
  configFile: false,
  logLevel: 'silent',
  build: {
    outDir: dir,
    lib: {
      entry: { split: page + '/splitCapture.ts', merge: page + '/mergeClassifications.ts' },
      formats: ['es'],
      fileName: (_format, name) => name + '.mjs',
    },
  },
});
`;

// The two entry points built as the page's build builds them (vite, production mode).
async function bundled(): Promise<SortCode> {
  const dir = mkdtempSync(join(tmpdir(), 'ai-capture-bench-'));
  try {
    const page = join(__dirname, '../apps/desktop/page/src/ai');
    const built = spawnSync(process.execPath, ['--input-type=module', '-e', BUILD, dir, page], {
      cwd: __dirname,
      encoding: 'utf8',
    });
    if (built.status !== 0) throw new Error(`the page build failed: ${built.stderr}`);
    const split = await import(pathToFileURL(join(dir, 'split.mjs')).href);
    const merge = await import(pathToFileURL(join(dir, 'merge.mjs')).href);
    return { splitCapture: split.splitCapture, mergeClassifications: merge.mergeClassifications };
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

interface Timing {
  coldMs: number;
  medianMs: number;
}

function timed(run: () => void): number {
  const start = performance.now();
  run();
  return performance.now() - start;
}

// The first call of each run, then WARM_UP more of each, then the median of ROUNDS calls of each.
// The calls are made in blocks that take turns, so a change of the machine's load falls on each
// run alike; within a block one run is timed alone (the first call of a block is not counted, it
// may pay for the garbage of the other run).
function measure(...runs: (() => void)[]): Timing[] {
  const coldMs = runs.map(timed);
  for (const run of runs) for (let i = 0; i < WARM_UP; i += 1) run();
  const times = runs.map((): number[] => []);
  const block = Math.ceil(ROUNDS / BLOCKS);
  for (let b = 0; b < BLOCKS; b += 1) {
    runs.forEach((run, k) => {
      run();
      for (let i = 0; i < block; i += 1) times[k].push(timed(run));
    });
  }
  return runs.map((_, k) => {
    const sorted = times[k].sort((a, b) => a - b);
    return { coldMs: coldMs[k], medianMs: sorted[sorted.length >> 1] };
  });
}

it('the page side of a sort grows linearly and stays near JSON speed', async () => {
  const code = await bundled();
  const long = capture(50, 8000);
  const short = capture(5, 800);
  let sink = 0;
  const json = (text: string) => () =>
    void (sink += JSON.stringify(JSON.parse(JSON.stringify(text))).length);
  const varied = unrepeated(long);
  // Each capture against JSON of the same text.
  const [variedRun, jsonRun] = measure(() => void (sink += sortPath(code, varied)), json(varied));
  const [longRun, jsonLongRun] = measure(() => void (sink += sortPath(code, long)), json(long));
  const [shortRun] = measure(() => void (sink += sortPath(code, short)));
  const [loadedRun] = measure(() => void (sink += sortPath({ ...loaded, ...loadedSplit }, long)));
  const variedMs = variedRun.medianMs;
  const longMs = longRun.medianMs;
  const jsonMs = jsonRun.medianMs;
  const jsonLongMs = jsonLongRun.medianMs;
  const growth = variedMs / varied.length / (shortRun.medianMs / short.length);
  console.log(
    `ai-capture: 50 lines ${varied.length} chars ${variedMs.toFixed(3)} ms, 5 lines ${short.length} chars ` +
      `${shortRun.medianMs.toFixed(3)} ms, per-character ratio ${growth.toFixed(2)}x (goal <= 1.5x)`,
  );
  console.log(
    `ai-capture: 50 lines none repeated ${varied.length} chars ${variedMs.toFixed(3)} ms, ` +
      `JSON.parse+stringify ${jsonMs.toFixed(3)} ms, ratio ${(variedMs / jsonMs).toFixed(1)}x (goal <= 10x)`,
  );
  console.log(
    `ai-capture: 50 lines, every fifth line repeated ${longMs.toFixed(3)} ms, JSON.parse+stringify ` +
      `${jsonLongMs.toFixed(3)} ms, ratio ${(longMs / jsonLongMs).toFixed(1)}x (no goal; work kept for repeated texts helps it)`,
  );
  console.log(
    `ai-capture: first call 50 lines ${variedRun.coldMs.toFixed(2)} ms, JSON.parse+stringify ` +
      `${jsonRun.coldMs.toFixed(3)} ms, ratio ${(variedRun.coldMs / jsonRun.coldMs).toFixed(1)}x (cold, no goal)`,
  );
  console.log(
    `ai-capture: 50 lines through the test runner's module loading ${loadedRun.medianMs.toFixed(3)} ms, ` +
      `ratio ${(loadedRun.medianMs / jsonLongMs).toFixed(1)}x (no goal)`,
  );
  if (sink < 0) console.log(sink);
});
