// The program against a bare WebKitGTK window (bench-bare-webview) showing a page of the same
// size as the program's page (its real style sheet, the titles of the tasks as rows, padded to
// the bytes of the page's assets): start-up until the board of a 100-task folder is interactive
// against the bare window's first paint, and the PSS of each with its web processes when idle.
// scripts/bench runs this file under xvfb-run with QM_PROGRAM_BENCH=1.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, it } from 'vitest';
import { BUILD, Driver, Profile, waitFor } from '../e2e/src/harness.js';
import { pssOf } from './processMemory';
import { scaleTasks, writeScaleFolder, type FolderShape } from './scale/taskFolder';

const ROUNDS = 5;
const IDLE_MS = 3000;
const SHAPE: FolderShape = { active: 100, completed: 0 };
const BARE = join(BUILD, 'bench-bare-webview');
const PAGE = join(BUILD, 'page-dist');
const haveProgram = () =>
  process.env.QM_PROGRAM_BENCH === '1' &&
  existsSync(join(BUILD, 'quillmark-ai')) &&
  existsSync(BARE) &&
  existsSync(PAGE);
let driver: Driver | undefined;

afterAll(() => driver?.stop());

const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];
const pause = (ms: number) => new Promise((done) => setTimeout(done, ms));

const INTERACTIVE = `
  const counts = [...document.querySelectorAll('.quadrant .task-count')].map((c) => Number(c.textContent));
  return counts.length === 4 && counts.reduce((a, b) => a + b, 0) >= arguments[0] &&
    !!document.querySelector('.quadrant .task-row');`;

function filesBelow(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? filesBelow(join(folder, entry.name)) : [join(folder, entry.name)],
  );
}

// A page as large as the program's assets: its style sheet, one row per task, and an inert
// script to make up the bytes; its title becomes "painted" after its first frame.
function writeBarePage(path: string): number {
  const assets = filesBelow(PAGE);
  const size = assets.reduce((sum, file) => sum + statSync(file).size, 0);
  const css = assets
    .filter((file) => file.endsWith('.css'))
    .map((file) => readFileSync(file, 'utf8'))
    .join('\n');
  const escape = (text: string) => text.replace(/[&<>]/g, (c) => `&#${c.charCodeAt(0)};`);
  const rows = scaleTasks(SHAPE)
    .map((task) => `<div class="task-row">${escape(task.title)}</div>`)
    .join('');
  const head = `<!doctype html><html><head><meta charset="utf-8"><title>bare</title><style>${css}</style></head><body>${rows}<script>`;
  const tail = `;requestAnimationFrame(() => requestAnimationFrame(() => { document.title = 'painted'; }));</script></body></html>`;
  const fill = Math.max(0, size - Buffer.byteLength(head + tail) - 'const pad = "";'.length);
  writeFileSync(path, `${head}const pad = "${'x'.repeat(fill)}"${tail}`);
  return size;
}

interface Run {
  startMs: number;
  pssKb: number;
}

async function program(): Promise<Run> {
  const profile = new Profile('startup');
  writeScaleFolder(join(profile.dir, 'home', 'Documents', 'Quillmark AI'), SHAPE);
  const start = performance.now();
  const app = await driver!.open(profile);
  try {
    await waitFor(() => app.eval(INTERACTIVE, SHAPE.active), 'the board', 60_000);
    const startMs = performance.now() - start;
    await pause(IDLE_MS);
    return { startMs, pssKb: pssOf(profile.pids()[0]) };
  } finally {
    await app.close();
    await profile.cleanUp();
  }
}

async function bare(page: string): Promise<Run> {
  const profile = new Profile('bare');
  let child: ChildProcess | undefined;
  try {
    const start = performance.now();
    child = spawn(BARE, [page], { env: profile.env, stdio: ['ignore', 'pipe', 'ignore'] });
    const painted = new Promise<void>((resolve, reject) => {
      child!.stdout!.on('data', (chunk: Buffer) => {
        if (chunk.toString().includes('painted')) resolve();
      });
      child!.on('exit', () => reject(new Error('the bare window ended before it painted')));
    });
    await painted;
    const startMs = performance.now() - start;
    await pause(IDLE_MS);
    return { startMs, pssKb: pssOf(child.pid!) };
  } finally {
    child?.kill();
    await profile.cleanUp();
  }
}

it.skipIf(!haveProgram())('the program on 100 tasks against a bare WebKitGTK window', async () => {
  driver = new Driver();
  await driver.start();
  const page = join(BUILD, 'bench-bare-page.html');
  const size = writeBarePage(page);
  await bare(page); // warm the caches for both
  await program();
  const ours: Run[] = [];
  const base: Run[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    base.push(await bare(page));
    ours.push(await program());
  }
  const start = median(ours.map((r) => r.startMs));
  const baseStart = median(base.map((r) => r.startMs));
  const pss = median(ours.map((r) => r.pssKb)) / 1024;
  const basePss = median(base.map((r) => r.pssKb)) / 1024;
  console.log(
    `program-startup: start until the board of ${SHAPE.active} tasks is interactive ` +
      `${start.toFixed(0)} ms against a bare window's first paint of a ${Math.round(size / 1024)} KB page ` +
      `${baseStart.toFixed(0)} ms, ratio ${(start / baseStart).toFixed(2)}x (goal: at most 1.5x)`,
  );
  console.log(
    `program-startup-pss: PSS idle with ${SHAPE.active} tasks ${pss.toFixed(1)} MB against ` +
      `the bare window ${basePss.toFixed(1)} MB, ratio ${(pss / basePss).toFixed(2)}x (goal: at most 1.3x)`,
  );
});
