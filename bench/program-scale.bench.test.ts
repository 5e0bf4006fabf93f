// The real program under a private X server (scripts/bench runs this file under xvfb-run with
// QM_PROGRAM_BENCH=1): a
// folder of 10,000 task files (300 open tasks, the rest completed across 120 month folders)
// against the same 300 open tasks alone. Start-up until the board is interactive, an Alt+arrow
// move, a completion and a title edit until shown, a search keystroke until filtered, the DOM
// size, and the PSS of the program and its web processes idle and after 30 moves.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { Key } from 'selenium-webdriver';
import { afterAll, expect, it } from 'vitest';
import { Driver, Profile, waitFor } from '../e2e/src/harness.js';
import { pssOf } from './processMemory';
import {
  SCALE_BASELINE,
  SCALE_FOLDER,
  writeScaleFolder,
  type FolderShape,
} from './scale/taskFolder';

const MOVES = 30;
// A board of 2,000 open tasks (about 500 a quadrant) against one of 100: a move renumbers the
// two quadrants, which the board shows at once while the files are written.
const LARGE_BOARD: FolderShape = { active: 2_000, completed: 0 };
const SMALL_BOARD: FolderShape = { active: 100, completed: 0 };
const MOVE_ROUNDS = 5;
const ROUNDS = 5;
const haveProgram = () =>
  process.env.QM_PROGRAM_BENCH === '1' &&
  existsSync(join(__dirname, '..', process.env.BUILD_DIR ?? 'build', 'quillmark-ai'));
let driver: Driver | undefined;

afterAll(() => driver?.stop());

const median = (values: number[]) => [...values].sort((a, b) => a - b)[values.length >> 1];

interface Figures {
  start: number;
  move: number;
  complete: number;
  edit: number;
  search: number;
  dom: number;
  idle: number;
  afterMoves: number;
}

const INTERACTIVE = `
  const counts = [...document.querySelectorAll('.quadrant .task-count')].map((c) => Number(c.textContent));
  return counts.length === 4 && counts.reduce((a, b) => a + b, 0) >= arguments[0] &&
    !!document.querySelector('.quadrant .task-row');`;
const QUADRANT_OF = `
  const row = document.querySelector('.task-row[data-task-id="' + arguments[0] + '"]');
  return row ? row.closest('[data-quadrant]').getAttribute('data-quadrant') : null;`;

async function timedUntil(what: string, act: () => Promise<unknown>, done: () => Promise<unknown>) {
  const start = performance.now();
  await act();
  await waitFor(done, what, 60_000);
  return performance.now() - start;
}

async function measure(shape: FolderShape): Promise<Figures> {
  const profile = new Profile('scale');
  writeScaleFolder(join(profile.dir, 'home', 'Documents', 'Quillmark AI'), shape);
  const start = performance.now();
  const app = await driver!.open(profile);
  try {
    await waitFor(() => app.eval(INTERACTIVE, shape.active), 'the board', 120_000);
    const startMs = performance.now() - start;
    const pid = profile.pids()[0];
    const firstRow = (quadrant: number) =>
      app.eval(
        `return document.querySelector('[data-quadrant="${quadrant}"] .task-row').getAttribute('data-task-id')`,
      );
    const focus = (id: string) =>
      app.eval(
        `document.querySelector('.task-row[data-task-id="' + arguments[0] + '"]').focus()`,
        id,
      );
    const keys = () => app.driver.actions();
    const move = async (from: number, to: number) => {
      const id = String(await firstRow(from));
      await focus(id);
      const arrow = to > from ? Key.ARROW_RIGHT : Key.ARROW_LEFT;
      return timedUntil(
        `the move of ${id} to quadrant ${to}`,
        () => keys().keyDown(Key.ALT).sendKeys(arrow).keyUp(Key.ALT).perform(),
        async () => (await app.eval(QUADRANT_OF, id)) === String(to),
      );
    };
    const settle = () => new Promise((done) => setTimeout(done, 2500));

    const moves: number[] = [];
    const completions: number[] = [];
    const edits: number[] = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      moves.push(await move(1, 2));
      await settle();
      const done = String(await firstRow(4));
      completions.push(
        await timedUntil(
          'the completion',
          () =>
            app.eval(
              `document.querySelector('.task-row[data-task-id="' + arguments[0] + '"] .done-check').click()`,
              done,
            ),
          async () => (await app.eval(QUADRANT_OF, done)) === null,
        ),
      );
      await settle();
      const edited = String(await firstRow(3));
      await focus(edited);
      await keys().sendKeys(Key.F2).perform();
      await waitFor(
        () => app.eval(`return !!document.querySelector('.task-edit-input')`),
        'the title field',
      );
      edits.push(
        await timedUntil(
          'the title edit',
          () => keys().sendKeys(Key.END, ` e${round}`, Key.ENTER).perform(),
          async () =>
            String(
              await app.eval(
                `return document.querySelector('.task-row[data-task-id="' + arguments[0] + '"]').getAttribute('aria-label')`,
                edited,
              ),
            ).endsWith(` e${round}`),
        ),
      );
      await settle();
    }

    const searches: number[] = [];
    const box = await app.driver.findElement({ css: '.view-search input' });
    for (let round = 0; round < ROUNDS; round += 1) {
      await box.click();
      await box.sendKeys('#wor');
      await waitFor(
        () => app.eval(`return !!document.querySelector('.view-search-count')?.textContent`),
        'the count',
      );
      const before = String(
        await app.eval(`return document.querySelector('.view-search-count').textContent`),
      );
      searches.push(
        await timedUntil(
          'the search',
          () => box.sendKeys('k'),
          async () =>
            String(
              await app.eval(`return document.querySelector('.view-search-count').textContent`),
            ) !== before ||
            String(await app.eval(`return document.querySelector('.view-search input').value`)) ===
              '#work',
        ),
      );
      await box.sendKeys(Key.ESCAPE);
    }

    await settle();
    const dom = Number(await app.eval(`return document.getElementsByTagName('*').length`));
    const idle = pssOf(pid);
    for (let i = 0; i < MOVES; i += 1) {
      await move(i % 2 ? 2 : 1, i % 2 ? 1 : 2);
      await new Promise((done) => setTimeout(done, 300));
    }
    await settle();
    const afterMoves = pssOf(pid);
    return {
      start: startMs,
      move: median(moves),
      complete: median(completions),
      edit: median(edits),
      search: median(searches),
      dom,
      idle,
      afterMoves,
    };
  } finally {
    await app.close();
    await profile.cleanUp();
  }
}

interface MoveFigures {
  shown: number;
  written: number;
  // Files rewritten beyond those the renumbering needs, in the worst round.
  extra: number;
}

// The open task files and when each was last written.
function activeFiles(folder: string): Map<string, number> {
  const active = join(folder, 'Tasks', 'active');
  return new Map(readdirSync(active).map((name) => [name, statSync(join(active, name)).mtimeMs]));
}

// Alt+Right on the first task of quadrant 1: until its row shows in quadrant 2, until every file
// of the renumbering is written, and how many files were rewritten against how many the
// renumbering of the two quadrants needs.
async function measureMoves(shape: FolderShape): Promise<MoveFigures> {
  const profile = new Profile('moves');
  const folder = join(profile.dir, 'home', 'Documents', 'Quillmark AI');
  writeScaleFolder(folder, shape);
  const app = await driver!.open(profile);
  try {
    await waitFor(() => app.eval(INTERACTIVE, shape.active), 'the board', 120_000);
    const figures: MoveFigures[] = [];
    for (let round = 0; round < MOVE_ROUNDS; round += 1) {
      const counts = (await app.eval(
        `return [...document.querySelectorAll('.quadrant .task-count')].map((c) => Number(c.textContent))`,
      )) as number[];
      // The moved task and every task after it in both quadrants take a new position.
      const needed = counts[0] + counts[1];
      const id = String(
        await app.eval(
          `return document.querySelector('[data-quadrant="1"] .task-row').getAttribute('data-task-id')`,
        ),
      );
      await app.eval(
        `document.querySelector('.task-row[data-task-id="' + arguments[0] + '"]').focus()`,
        id,
      );
      const before = activeFiles(folder);
      const texts = new Map(
        [...before.keys()].map((name) => [
          name,
          readFileSync(join(folder, 'Tasks', 'active', name), 'utf8'),
        ]),
      );
      const start = performance.now();
      await app.driver
        .actions()
        .keyDown(Key.ALT)
        .sendKeys(Key.ARROW_RIGHT)
        .keyUp(Key.ALT)
        .perform();
      await waitFor(async () => (await app.eval(QUADRANT_OF, id)) === '2', 'the move', 60_000);
      const shown = performance.now() - start;
      const changed = () => {
        let count = 0;
        for (const [name, mtime] of activeFiles(folder)) if (before.get(name) !== mtime) count += 1;
        return count;
      };
      await waitFor(async () => changed() >= needed, 'the files of the move', 120_000);
      const written = performance.now() - start;
      await new Promise((done) => setTimeout(done, 2500));
      let rewritten = 0;
      for (const [name, text] of texts) {
        if (readFileSync(join(folder, 'Tasks', 'active', name), 'utf8') !== text) rewritten += 1;
      }
      figures.push({ shown, written, extra: rewritten - needed });
    }
    return {
      shown: median(figures.map((f) => f.shown)),
      written: median(figures.map((f) => f.written)),
      extra: Math.max(...figures.map((f) => f.extra)),
    };
  } finally {
    await app.close();
    await profile.cleanUp();
  }
}

function line(name: string, what: string, ours: number, base: number, unit: string, goal: number) {
  const digits = unit === 'MB' ? 1 : 0;
  console.log(
    `${name}: ${what} ${ours.toFixed(digits)} ${unit} against ${base.toFixed(digits)} ${unit}, ` +
      `ratio ${(ours / base).toFixed(2)}x (goal: at most ${goal}x)`,
  );
}

it.skipIf(!haveProgram())(
  'the program on 10,000 task files against their 300 open tasks',
  async () => {
    driver = new Driver();
    await driver.start();
    const base = await measure(SCALE_BASELINE);
    const ours = await measure(SCALE_FOLDER);
    expect(ours.dom).toBeGreaterThan(0);
    line(
      'program-start',
      'start until the board is interactive',
      ours.start,
      base.start,
      'ms',
      1.5,
    );
    line('program-move', 'Alt+arrow move until shown', ours.move, base.move, 'ms', 1.3);
    line('program-complete', 'completion until shown', ours.complete, base.complete, 'ms', 1.3);
    line('program-edit', 'title edit until shown', ours.edit, base.edit, 'ms', 1.3);
    line('program-search', 'search keystroke until filtered', ours.search, base.search, 'ms', 2);
    line('program-pss', 'PSS idle', ours.idle / 1024, base.idle / 1024, 'MB', 1.3);
    line(
      'program-pss-moves',
      `PSS after ${MOVES} moves against before`,
      ours.afterMoves / 1024,
      ours.idle / 1024,
      'MB',
      1.1,
    );
    console.log(`program-dom: ${ours.dom} elements on the board against ${base.dom} (no goal)`);
  },
);

it.skipIf(!haveProgram())('a move on a board of 2,000 open tasks against one of 100', async () => {
  if (!driver) {
    driver = new Driver();
    await driver.start();
  }
  const base = await measureMoves(SMALL_BOARD);
  const ours = await measureMoves(LARGE_BOARD);
  line('program-move-large', 'Alt+arrow move until shown', ours.shown, base.shown, 'ms', 3);
  console.log(
    `program-move-large-written: Alt+arrow move until every file is written ` +
      `${ours.written.toFixed(0)} ms against ${base.written.toFixed(0)} ms (no goal)`,
  );
  // Only the files whose position changed are rewritten.
  console.log(
    `program-move-large-files: files rewritten beyond the renumbering ${ours.extra} ` +
      `against ${base.extra} (goal: 0)`,
  );
  expect(ours.extra).toBe(0);
  expect(base.extra).toBe(0);
});
