// Keyboard only, on the real program: no pointer event from the first run to the quit. After
// each step the scenario checks which element holds the focus and what was announced.
import { readFileSync, readdirSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import { assert, assertEqual, text, twoFrames, waitFor, xdotool } from '../harness.js';
import { markTourDone } from './frame.js';

const ANNOUNCER = '[data-testid=live-announcer]';
const BOARD_LIVE = '.matrix-grid > [aria-live]';

// What holds the focus, in the words a test can compare.
const focused = (app) =>
  app.eval(`const e = document.activeElement;
    if (!e || e === document.body) return { what: 'body' };
    const row = e.closest('[data-task-id]');
    const dialog = e.closest('[role=dialog]');
    return {
      what: e.matches('[data-task-id]') ? 'row' : e.tagName.toLowerCase(),
      name: e.getAttribute('aria-label') || e.textContent.trim().slice(0, 60),
      row: row ? row.getAttribute('aria-label') : null,
      quadrant: e.closest('[data-quadrant]')?.dataset.quadrant ?? null,
      dialog: dialog ? dialog.querySelector('h2')?.textContent ?? '' : null,
      classes: e.className && typeof e.className === 'string' ? e.className : '',
    };`);

const keys = (app, ...sequence) =>
  app.driver
    .actions()
    .sendKeys(...sequence)
    .perform();
const chord = (app, modifier, key) =>
  app.driver.actions().keyDown(modifier).sendKeys(key).keyUp(modifier).perform();

async function waitFocus(app, check, what) {
  let last;
  try {
    await waitFor(async () => {
      last = await focused(app);
      return check(last);
    }, what);
  } catch (error) {
    throw new Error(`${error.message}; focus: ${JSON.stringify(last)}`);
  }
  return last;
}

const onRow = (title) => (f) => f.what === 'row' && f.name === title;

async function waitAnnounced(app, selector, expected) {
  await waitFor(
    async () => (await text(app, selector)) === expected,
    `"${expected}" in ${selector}`,
  );
}

const dialogShown = (app) =>
  app.eval('const d = document.querySelector("[role=dialog] h2"); return d ? d.textContent : null');

// Presses Tab until the focus is on the element with this name.
async function tabTo(app, name, limit = 20) {
  for (let i = 0; i < limit; i += 1) {
    const f = await focused(app);
    if (f.name === name) return f;
    await keys(app, Key.TAB);
  }
  throw new Error(`Tab never reached "${name}"`);
}

// The task file that holds this title, from the active or completed folder.
// The titles of the active task files, sorted.
function titlesIn(folder) {
  const dir = path.join(folder, 'Tasks', 'active');
  return readdirSync(dir, { recursive: true })
    .filter((name) => String(name).endsWith('.md'))
    .map((name) => /^title: (.*)$/m.exec(readFileSync(path.join(dir, name), 'utf8'))?.[1])
    .sort();
}

function fileOf(folder, title) {
  for (const sub of ['active', 'completed']) {
    const dir = path.join(folder, 'Tasks', sub);
    let names = [];
    try {
      names = readdirSync(dir, { recursive: true }).filter((name) => String(name).endsWith('.md'));
    } catch {
      continue;
    }
    for (const name of names) {
      const content = readFileSync(path.join(dir, name), 'utf8');
      if (new RegExp(`^title: ${title}$`, 'm').test(content)) return { sub, content };
    }
  }
  return null;
}

// Escape closes a dialog opened from the row's context menu and gives the focus back to the row.
async function escapeMenuDialog(app, title, entry, dialogTitle) {
  await waitFocus(app, onRow(title), `focus on ${title}`);
  await chord(app, Key.SHIFT, Key.F10);
  await waitFocus(app, (f) => f.classes.includes('context-menu') || f.what === 'button', 'menu');
  for (let i = 0; i < 12; i += 1) {
    const f = await focused(app);
    if (f.name === entry || f.name.startsWith(entry)) break;
    await keys(app, Key.ARROW_DOWN);
  }
  await keys(app, Key.ENTER);
  await waitFor(async () => (await dialogShown(app)) === dialogTitle, `the ${dialogTitle} dialog`);
  const inside = await focused(app);
  assertEqual(inside.dialog, dialogTitle, `focus inside ${dialogTitle}`);
  await keys(app, Key.ESCAPE);
  await waitFor(async () => (await dialogShown(app)) === null, `${dialogTitle} to close`);
  await waitFocus(app, onRow(title), `focus back on ${title} after ${dialogTitle}`);
}

const keyboardOnly = {
  name: 'keyboard only: tour, add, move, complete, undo, redo, settings, Escape everywhere, quit',
  async run({ driver, profile, shot }) {
    const folder = profile.file('home', 'Documents', 'Quillmark AI');
    mkdirSync(path.join(folder, 'Tasks', 'active'), { recursive: true });
    const app = await driver.open(profile);
    try {
      // Tour: a first run opens it with the focus inside; Skip by keyboard lands on the board.
      await waitFor(async () => (await dialogShown(app)) === 'Welcome to Quillmark AI', 'tour');
      await waitFocus(app, (f) => f.dialog === 'Welcome to Quillmark AI', 'focus in the tour');
      await waitFor(() => text(app, '.welcome-storage-path'), 'the open folder');
      await tabTo(app, 'Skip');
      await keys(app, Key.ENTER);
      await waitFor(async () => (await dialogShown(app)) === null, 'the tour to close');
      // The matrix is empty: the focus rests on the empty-matrix guide's first button, which
      // opens Add Task; Escape closes it and gives the focus back.
      const guideStart = await waitFocus(
        app,
        (f) => f.dialog === null && f.what === 'button',
        'focus on the guide after the tour',
      );
      assert(
        await app.eval('return document.activeElement.matches("[data-focus-start]")'),
        `focus after the tour: ${JSON.stringify(guideStart)}`,
      );
      await keys(app, Key.ENTER);
      await waitFor(async () => (await dialogShown(app))?.startsWith('Add Task'), 'Add Task');
      await waitFocus(app, (f) => f.dialog?.startsWith('Add Task') && f.what === 'input', 'task');
      await keys(app, Key.ESCAPE);
      await waitFor(async () => (await dialogShown(app)) === null, 'Add Task to close');
      await waitFocus(app, (f) => f.name === guideStart.name, 'focus back on the guide');

      // Add: Ctrl+N, a title and Enter; the new row takes the focus and the add is announced.
      for (const title of ['Buy milk', 'Call the bank']) {
        await chord(app, Key.CONTROL, 'n');
        await waitFocus(app, (f) => f.classes.includes('inline-task-input'), 'the inline add');
        await keys(app, title, Key.ENTER);
        await waitFocus(app, onRow(title), `focus on the new row ${title}`);
        await waitAnnounced(app, ANNOUNCER, `Added “${title}” to Do First.`);
        await waitFor(() => fileOf(folder, title), `the file of ${title}`);
      }

      // Move: Alt+Right takes "Call the bank" to quadrant 2; the focus stays on its row.
      await chord(app, Key.ALT, Key.ARROW_RIGHT);
      const moved = await waitFocus(
        app,
        (f) => onRow('Call the bank')(f) && f.quadrant === '2',
        'focus on the moved row in quadrant 2',
      );
      assertEqual(moved.quadrant, '2', 'moved row quadrant');
      await waitFor(async () => /Call the bank/.test(await text(app, BOARD_LIVE)), 'move said');
      await waitFor(
        () => /^quadrant: 2$/m.test(fileOf(folder, 'Call the bank')?.content ?? ''),
        'the move saved',
      );
      // Alt+Left brings it back beside "Buy milk".
      await chord(app, Key.ALT, Key.ARROW_LEFT);
      await waitFocus(
        app,
        (f) => onRow('Call the bank')(f) && f.quadrant === '1',
        'focus on the row back in quadrant 1',
      );

      // Complete: Tab to the row's done button and press Space.
      await tabTo(app, 'Mark Call the bank done', 4);
      await keys(app, Key.SPACE);
      await waitFor(() => fileOf(folder, 'Call the bank')?.sub === 'completed', 'completed file');
      await waitAnnounced(app, ANNOUNCER, 'Completed “Call the bank”.');
      await waitFocus(app, onRow('Buy milk'), 'focus on the neighbouring row after completing');

      // Undo brings the task back with the focus on it; redo completes it again.
      await chord(app, Key.CONTROL, 'z');
      await waitFor(() => fileOf(folder, 'Call the bank')?.sub === 'active', 'undone');
      await waitAnnounced(app, ANNOUNCER, 'Undid the change to “Call the bank”.');
      const afterUndo = await focused(app);
      assert(
        afterUndo.what === 'row',
        `focus after undo is on a row: ${JSON.stringify(afterUndo)}`,
      );
      await chord(app, Key.CONTROL, 'y');
      await waitFor(() => fileOf(folder, 'Call the bank')?.sub === 'completed', 'redone');
      await waitAnnounced(app, ANNOUNCER, 'Redid the change to “Call the bank”.');
      await waitFocus(app, onRow('Buy milk'), 'focus on the remaining row after redo');

      // Settings: Ctrl+, opens them with the focus inside; Escape gives it back to the row.
      await chord(app, Key.CONTROL, ',');
      await waitFor(async () => (await dialogShown(app)) === 'Settings', 'settings');
      await waitFocus(app, (f) => f.dialog === 'Settings', 'focus inside the settings');
      await keys(app, Key.ESCAPE);
      await waitFor(async () => (await dialogShown(app)) === null, 'settings to close');
      await waitFocus(app, onRow('Buy milk'), 'focus back on the row after the settings');

      // Quick Add from the global shortcut; Escape gives the focus back to the row.
      await xdotool('key', 'ctrl+shift+n');
      await waitFor(async () => (await dialogShown(app)) === 'Quick Add', 'Quick Add');
      await waitFocus(
        app,
        (f) => f.dialog === 'Quick Add' && f.what === 'input',
        'Quick Add field',
      );
      await keys(app, Key.ESCAPE);
      await waitFor(async () => (await dialogShown(app)) === null, 'Quick Add to close');
      await waitFocus(app, onRow('Buy milk'), 'focus back on the row after Quick Add');

      // Escape from each dialog of a row's menu.
      await escapeMenuDialog(app, 'Buy milk', 'Date & reminder', 'Date & Reminder');
      await escapeMenuDialog(app, 'Buy milk', 'Tags & priority', 'Tags & priority');
      // Delete asks first (confirmation on by default); Escape keeps the task.
      await keys(app, Key.DELETE);
      await waitFor(async () => (await dialogShown(app)) === 'Delete Task', 'delete dialog');
      await waitFocus(app, (f) => f.dialog === 'Delete Task' && f.name === 'Cancel', 'Cancel');
      await keys(app, Key.ESCAPE);
      await waitFor(async () => (await dialogShown(app)) === null, 'delete dialog to close');
      await waitFocus(app, onRow('Buy milk'), 'focus back after the delete dialog');
      assert(fileOf(folder, 'Buy milk')?.sub === 'active', 'the task was kept');

      // Escape from the context menu, the title editor, the notes editor, the inline add and
      // the search box.
      await chord(app, Key.SHIFT, Key.F10);
      await waitFor(() => app.eval('return !!document.querySelector(".context-menu")'), 'menu');
      await keys(app, Key.ESCAPE);
      await waitFocus(app, onRow('Buy milk'), 'focus back after the menu');

      await keys(app, Key.F2);
      await waitFocus(app, (f) => f.what === 'input' && f.row === 'Buy milk', 'title editor');
      await keys(app, ' later', Key.ESCAPE);
      await waitFocus(app, onRow('Buy milk'), 'focus back after the title editor');
      assert(/^title: Buy milk$/m.test(fileOf(folder, 'Buy milk').content), 'title unchanged');

      // Enter opens the notes under the row; Tab reaches the editor.
      await keys(app, Key.ENTER);
      await waitFor(() => app.eval('return !!document.querySelector(".task-notes-area")'), 'notes');
      for (let i = 0; i < 8; i += 1) {
        if ((await focused(app)).classes.includes('task-notes-area')) break;
        await keys(app, Key.TAB);
      }
      await waitFocus(app, (f) => f.classes.includes('task-notes-area'), 'notes editor');
      await keys(app, Key.ESCAPE);
      await waitFor(
        () => app.eval('return document.querySelector(".task-notes-area") === null'),
        'the notes editor to close',
      );
      await waitFocus(app, onRow('Buy milk'), 'focus back after the notes editor');

      await chord(app, Key.CONTROL, 'n');
      await waitFocus(app, (f) => f.classes.includes('inline-task-input'), 'inline add again');
      await keys(app, Key.ESCAPE);
      await waitFor(
        () => app.eval('return document.querySelector(".inline-task-input") === null'),
        'the inline add to close',
      );
      const afterInline = await waitFocus(app, (f) => f.what !== 'body', 'focus after inline');
      assert(afterInline.dialog === null, 'focus after the inline add is on the page');

      await chord(app, Key.CONTROL, 'f');
      await waitFocus(app, (f) => f.what === 'input' && f.row === null, 'the search box');
      await keys(app, 'milk');
      await waitFor(async () => /1 of/.test((await text(app, '.view-bar')) ?? ''), 'the count');
      await keys(app, Key.ESCAPE);
      const afterSearch = await waitFocus(
        app,
        (f) => f.what !== 'body' && f.what !== 'input',
        'focus after leaving the search',
      );
      assert(afterSearch.dialog === null, `focus after the search: ${JSON.stringify(afterSearch)}`);
      await shot();

      // Quit: Ctrl+Q ends the program with exit code 0.
      const [pid] = profile.pids();
      // The program may end before the driver has released the keys.
      await chord(app, Key.CONTROL, 'q').catch(() => undefined);
      await waitFor(() => profile.exitCode(pid) !== undefined, 'the program to end', 30000);
      assertEqual(profile.exitCode(pid), 0, 'exit code');
    } finally {
      await app.close();
    }
  },
};

// A move whose save is slow must not take the focus from a title being typed meanwhile.
const slowMoveWhileTyping = {
  name: 'keyboard: a slow move does not disturb a title typed meanwhile',
  async run({ driver, profile, shot }) {
    const folder = profile.file('home', 'Documents', 'Quillmark AI');
    mkdirSync(path.join(folder, 'Tasks', 'active'), { recursive: true });
    const app = await driver.open(profile);
    try {
      await markTourDone(app);
      await waitFor(
        () => app.eval('return !!document.querySelector("[data-focus-home]")'),
        'the board',
      );
      for (const title of ['First', 'Second']) {
        await chord(app, Key.CONTROL, 'n');
        await waitFocus(app, (f) => f.classes.includes('inline-task-input'), 'the inline add');
        await keys(app, title, Key.ENTER);
        await waitFocus(app, onRow(title), `focus on ${title}`);
        await waitFor(() => fileOf(folder, title), `the file of ${title}`);
      }
      // Every task write from now on waits until the test lets it through, and counts its
      // answer. The page's bridge is sealed, so the hold sits in the web view's message
      // channel below it.
      await app.eval(`const channel = window.webkit.messageHandlers.ipc;
        const proto = Object.getPrototypeOf(channel);
        const post = proto.postMessage;
        let open;
        const gate = new Promise((resolve) => (open = resolve));
        window.__openWrites = () => open();
        window.__slowedWrites = 0;
        window.__answeredWrites = 0;
        proto.postMessage = function (message) {
          const slow = typeof message === 'string' && message.includes('"vault_write_text_file"');
          if (!slow) return post.call(this, message);
          window.__slowedWrites += 1;
          return gate.then(() => post.call(this, message)).finally(() => {
            window.__answeredWrites += 1;
          });
        };`);
      // Move "Second" with Alt+Right, then at once go to "First" and edit its title.
      await chord(app, Key.ALT, Key.ARROW_RIGHT);
      let f = await focused(app);
      for (let i = 0; i < 20 && !onRow('First')(f); i += 1) {
        await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
        f = await focused(app);
      }
      assert(onRow('First')(f), `reached First: ${JSON.stringify(f)}`);
      await keys(app, Key.F2);
      await waitFocus(app, (g) => g.what === 'input' && g.row === 'First', 'the title editor');
      await keys(app, Key.END);
      // Type on both sides of the moment the move's save ends.
      await keys(app, ' aid');
      await waitFor(() => app.eval('return window.__slowedWrites > 0'), 'the move held');
      await app.eval('window.__openWrites()');
      await waitFor(
        () => /^quadrant: 2$/m.test(fileOf(folder, 'Second')?.content ?? ''),
        'the slow move saved',
      );
      await waitFor(() => app.eval('return window.__answeredWrites > 0'), 'the move answered');
      await twoFrames(app);
      await keys(app, ' kit');
      const still = await focused(app);
      assertEqual([still.what, still.row], ['input', 'First'], 'focus stays in the title editor');
      await keys(app, Key.ENTER);
      await waitFor(() => fileOf(folder, 'First aid kit'), 'the title saved exactly as typed');
      // The renamed file is written before the old one goes.
      await waitFor(() => fileOf(folder, 'First') === null, 'the file of the old title to go');
      assertEqual(titlesIn(folder), ['First aid kit', 'Second'], 'no half-typed title was saved');
      await waitFocus(app, onRow('First aid kit'), 'focus on the edited row');
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const keyboardScenarios = [keyboardOnly, slowMoveWhileTyping];
