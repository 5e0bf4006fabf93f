// Keyboard only, on the real program: no pointer event from the first run to the quit. After
// each step the scenario checks which element holds the focus and what was announced.
import { readFileSync, readdirSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import { startFakes, startKeyring } from '../aiPeers.js';
import {
  answerFileDialog,
  assert,
  assertEqual,
  settledShot,
  text,
  twoFrames,
  waitFor,
  xdotool,
} from '../harness.js';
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
      id: e.id || null,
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

// Presses Tab (Shift+Tab when `back`) until the focus is on the element with this name.
async function tabTo(app, name, limit = 20, back = false) {
  for (let i = 0; i < limit; i += 1) {
    const f = await focused(app);
    if (f.name === name) return f;
    if (back) await chord(app, Key.SHIFT, Key.TAB);
    else await keys(app, Key.TAB);
  }
  throw new Error(`Tab never reached "${name}"; focus: ${JSON.stringify(await focused(app))}`);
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

// Counts the frames on which the page's focus rests on the body, from now until the answer of
// the returned function.
async function watchBodyFocus(app) {
  await app.eval(`window.__bodyFocusFrames = 0;
    const look = () => {
      const active = document.activeElement;
      if (!active || active === document.body) window.__bodyFocusFrames += 1;
      window.__bodyFocusWatch = requestAnimationFrame(look);
    };
    look();`);
  return () =>
    app.eval('cancelAnimationFrame(window.__bodyFocusWatch); return window.__bodyFocusFrames;');
}

// The tour's folder step on a first run, where no folder is open: the button is pressed with
// Enter (the folder dialog, if it opens, is answered with `answer`). While the action runs and
// after it, the focus is never on the page body; it ends on "Change folder...".
async function tourFolderStep(app, buttonName, folder, answer = async () => undefined) {
  await waitFor(async () => (await dialogShown(app)) === 'Welcome to Quillmark AI', 'tour');
  await waitFocus(app, (f) => f.dialog === 'Welcome to Quillmark AI', 'focus in the tour');
  await waitFor(
    () => app.eval('return !!document.querySelector(".welcome-storage.is-needed")'),
    'the tour asking where the tasks go',
  );
  await tabTo(app, buttonName);
  const bodyFrames = await watchBodyFocus(app);
  await keys(app, Key.ENTER);
  await answer();
  await waitFor(async () => (await text(app, '.welcome-storage-path')) === folder, folder);
  await waitFocus(
    app,
    (f) => f.name === 'Change folder...',
    `Change folder... after ${buttonName}`,
  );
  assertEqual(await bodyFrames(), 0, `frames with the focus on the page body (${buttonName})`);
}

const keyboardOnly = {
  name: 'keyboard only: tour, add, move, complete, undo, redo, settings, Escape everywhere, quit',
  async run({ driver, profile, shot }) {
    const folder = profile.file('home', 'Documents', 'Quillmark AI');
    const chosen = profile.file('home', 'Chosen tasks');
    mkdirSync(chosen, { recursive: true });
    const app = await driver.open(profile);
    try {
      // Tour: a first run opens it with the focus inside. "Choose folder" goes through the
      // folder dialog; then, on a fresh first run, "Use default folder" makes the default one.
      await tourFolderStep(app, 'Choose folder', chosen, () =>
        answerFileDialog('Choose a task folder', chosen),
      );
      await app.reload('localStorage.clear()');
      await tourFolderStep(app, 'Use default folder', folder);
      // Skip by keyboard lands on the board.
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

// Holds every task-file write at the bridge until window.__openWrites() is called; counts the
// writes held and answered.
const holdWrites = (app) =>
  app.eval(`const proto = Object.getPrototypeOf(window.webkit.messageHandlers.ipc);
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
      await holdWrites(app);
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

      // A title saved while its write is held; meanwhile a second title is typed slowly. When
      // the first save answers, the second editor stays open with exactly what was typed.
      await holdWrites(app);
      await keys(app, Key.F2);
      await waitFocus(app, (g) => g.what === 'input' && g.row === 'First aid kit', 'editor A');
      await keys(app, Key.END, ' box', Key.ENTER);
      await waitFor(() => app.eval('return window.__slowedWrites > 0'), 'the first title held');
      await waitFocus(app, onRow('First aid kit box'), 'focus on the row with its new title');
      for (let i = 0; i < 20 && !onRow('Second')(await focused(app)); i += 1) {
        await keys(app, Key.TAB);
      }
      await keys(app, Key.F2);
      await waitFocus(app, (g) => g.what === 'input' && g.row === 'Second', 'editor B');
      await keys(app, Key.END, ' ha');
      await app.eval('window.__openWrites()');
      await waitFor(
        () => fileOf(folder, 'First aid kit box'),
        'the first title saved while the second is typed',
      );
      await waitFor(() => app.eval('return window.__answeredWrites > 0'), 'the first answered');
      await twoFrames(app);
      await keys(app, 'nd');
      const typing = await focused(app);
      assertEqual([typing.what, typing.row], ['input', 'Second'], 'editor B stays open');
      assertEqual(
        await app.eval('return document.activeElement.value'),
        'Second hand',
        'editor B holds exactly what was typed',
      );
      await keys(app, Key.ENTER);
      await waitFor(() => fileOf(folder, 'Second hand'), 'the second title saved');
      await waitFocus(app, onRow('Second hand'), 'focus on the second row');
      await shot();
    } finally {
      await app.close();
    }
  },
};

const KEY = 'AIza' + 'e2eKeyForTheLoopbackFake'.padEnd(31, 'k') + 'Zq9';
const SORTED = JSON.stringify({
  items: [
    {
      sourceId: 1,
      sourceText: 'Pay rent',
      title: 'Pay rent',
      quadrant: 1,
      confidence: 0.9,
      reason: 'Money.',
    },
    {
      sourceId: 2,
      sourceText: 'Call mom',
      title: 'Call mom',
      quadrant: 2,
      confidence: 0.8,
      reason: 'Matters.',
    },
  ],
});
const AI_STATUS = '.ai-sidebar .ai-status:not(.voice-status)';
const notBody = (f) => f.what !== 'body';

// Waits until the sidebar's slide has ended, so the driver's keys reach the field in place.
const sidebarSettled = (app) =>
  waitFor(
    () =>
      app.eval(
        'return !!document.querySelector(".ai-sidebar.is-open") && document.getAnimations().every((a) => a.playState !== "running")',
      ),
    'the sidebar to settle',
  );

// The primary action is in view at the default window size, without scrolling the sidebar.
async function classifyInView(app) {
  const box = await app.eval(`const b = document.querySelector('.ai-classify');
    const s = document.querySelector('.ai-sidebar');
    if (!b) return null;
    const r = b.getBoundingClientRect();
    return { bottom: r.bottom, view: s.getBoundingClientRect().bottom, scrolled: s.scrollTop };`);
  assert(
    box && box.bottom <= box.view && box.scrolled === 0,
    `"Classify tasks" in view: ${JSON.stringify(box)}`,
  );
}

// Keyboard only through notes and the AI sidebar: the toggle, the key form, the capture, the
// sort, the review and add, the model download and the close, with the focus after each step.
const keyboardAi = {
  name: 'keyboard only: notes, AI toggle, key form, capture, sort, review and add, model download, close',
  async run({ driver, profile, shot }) {
    const folder = profile.file('home', 'Documents', 'Quillmark AI');
    mkdirSync(path.join(folder, 'Tasks', 'active'), { recursive: true });
    const stopKeyring = await startKeyring(profile);
    const fakes = await startFakes(profile, { keys: { gemini: KEY }, answer: SORTED });
    const app = await driver.open(profile, ['--test-endpoints', fakes.endpoints]);
    try {
      await app.reload(
        'localStorage.setItem(arguments[0], JSON.stringify(arguments[1]))',
        'quillmark-ai-next.appSettings',
        { onboardingCompleted: true, onboardingVersion: 1, aiProvider: 'gemini', theme: 'light' },
      );
      await waitFor(
        () => app.eval('return !!document.querySelector("[data-focus-home]")'),
        'the board',
      );
      await chord(app, Key.CONTROL, 'n');
      await waitFocus(app, (f) => f.classes.includes('inline-task-input'), 'the inline add');
      await keys(app, 'Buy milk', Key.ENTER);
      await waitFocus(app, onRow('Buy milk'), 'focus on the new row');
      await waitFor(() => fileOf(folder, 'Buy milk'), 'the file of Buy milk');

      // Notes: Enter puts the caret into them; Escape saves, closes and returns to the row.
      await keys(app, Key.ENTER);
      await waitFocus(app, (f) => f.classes.includes('task-notes-area'), 'the caret in the notes');
      await keys(app, 'Bring the card', Key.ESCAPE);
      await waitFocus(app, onRow('Buy milk'), 'focus back on the row after the notes');
      await waitFor(
        () => /Bring the card/.test(fileOf(folder, 'Buy milk')?.content ?? ''),
        'the notes saved',
      );
      // Escape on the row closes notes that are open under it.
      await keys(app, Key.ENTER);
      await waitFocus(app, (f) => f.classes.includes('task-notes-area'), 'the notes again');
      for (let i = 0; i < 4 && !onRow('Buy milk')(await focused(app)); i += 1) {
        await chord(app, Key.SHIFT, Key.TAB);
      }
      await waitFocus(app, onRow('Buy milk'), 'Shift+Tab to the row');
      await keys(app, Key.ESCAPE);
      await waitFor(
        () => app.eval('return document.querySelector(".task-notes-area") === null'),
        'Escape on the row to close the notes',
      );
      await waitFocus(app, onRow('Buy milk'), 'focus stays on the row');

      // The AI toggle: Enter opens the sidebar with the caret in the capture.
      await tabTo(app, 'Toggle AI Classifier sidebar', 40, true);
      await keys(app, Key.ENTER);
      await sidebarSettled(app);
      await waitFocus(app, (f) => f.id === 'aiCaptureInput', 'the caret in the capture');
      // No key yet: the setup card's button opens the AI settings; the key form saves with
      // Enter and keeps the focus in its field.
      await tabTo(app, 'Set up AI');
      await keys(app, Key.ENTER);
      await waitFocus(app, (f) => f.dialog === 'Settings', 'focus inside the settings');
      await waitFor(
        () => app.eval('return !!document.getElementById("aiProviderKey")'),
        'key form',
      );
      for (let i = 0; i < 30 && (await focused(app)).id !== 'aiProviderKey'; i += 1) {
        await keys(app, Key.TAB);
      }
      await waitFocus(app, (f) => f.id === 'aiProviderKey', 'the key field');
      await keys(app, KEY, Key.ENTER);
      await waitFor(
        async () =>
          (await text(app, '[role=dialog] .settings-note[role=status]')) ===
          'Gemini key saved to the operating system credential store.',
        'the key saved and said',
      );
      await waitFocus(app, (f) => f.id === 'aiProviderKey', 'focus back in the key field');
      await keys(app, Key.ESCAPE);
      await waitFor(async () => (await dialogShown(app)) === null, 'the settings to close');
      // The setup button is gone (the sidebar is ready): the capture takes the focus.
      await waitFocus(app, (f) => f.id === 'aiCaptureInput', 'the capture after the settings');
      await sidebarSettled(app);
      await classifyInView(app);
      await settledShot(app, 'keyboard-ai-sidebar-intro-light');

      // Capture, sort, review and add.
      await keys(app, 'Pay rent', Key.ENTER, 'Call mom');
      await tabTo(app, 'Classify tasks');
      await keys(app, Key.ENTER);
      await waitFor(async () => (await dialogShown(app)) === 'Review AI Tasks', 'the review');
      await waitFocus(app, (f) => f.dialog === 'Review AI Tasks', 'focus inside the review');
      assertEqual(
        await text(app, AI_STATUS),
        'Review 2 AI draft tasks before adding.',
        'the sidebar status while reviewing',
      );
      await tabTo(app, 'Add 2 tasks', 40);
      await keys(app, Key.ENTER);
      await waitFor(async () => (await dialogShown(app)) === null, 'the review to close');
      await waitFor(
        async () => (await text(app, AI_STATUS)) === 'Added 2 reviewed AI tasks.',
        'the add said in the sidebar',
      );
      // The sort button was disabled while the sort ran; the focus rests on the capture or, when
      // the driver's quick answer beat the hand-over, on the board, never on the page body.
      await waitFocus(
        app,
        (f) => f.id === 'aiCaptureInput' || f.what === 'row',
        'the capture (or the board) after adding',
      );
      await app.driver.findElement({ css: '#aiCaptureInput' }).then((e) => e.click());
      await twoFrames(app);
      assert(
        (await text(app, ANNOUNCER)) !== 'Added 2 tasks.',
        'the add is not said a second time',
      );
      await waitFor(() => fileOf(folder, 'Call mom'), 'the added task files');

      // The speech model: the focus follows the progress, then lands on the Mic button.
      await tabTo(app, 'Download speech model (190 MB)');
      await keys(app, Key.ENTER);
      await waitFocus(
        app,
        (f) => f.classes.includes('voice-status') || f.name === 'Record voice input',
        'focus on the download progress',
      );
      await waitFor(
        async () =>
          (await text(app, '.ai-sidebar .voice-status')) ===
          'Speech model ready. Press Mic and talk.',
        'the model ready',
        60000,
      );
      await waitFocus(app, (f) => f.name === 'Record voice input', 'focus on the Mic button');

      // Close by the sidebar's button: back to the toggle. Enter opens it again; Escape closes.
      await tabTo(app, 'Close AI Classifier sidebar', 20, true);
      await keys(app, Key.ENTER);
      await waitFocus(app, (f) => f.id === 'aiToggleBtn', 'focus on the toggle after closing');
      await keys(app, Key.ENTER);
      await sidebarSettled(app);
      await waitFocus(app, (f) => f.id === 'aiCaptureInput', 'the capture again');
      await keys(app, Key.ESCAPE);
      await waitFor(
        () => app.eval('return !document.querySelector(".ai-sidebar.is-open")'),
        'Escape to close the sidebar',
      );
      const last = await waitFocus(app, notBody, 'focus after Escape');
      assertEqual(last.id, 'aiToggleBtn', 'focus on the toggle after Escape');

      // The sidebar with its intro card at the default window size, in the dark theme too.
      await app.reload(
        `const stored = JSON.parse(localStorage.getItem(arguments[0]));
         localStorage.setItem(arguments[0], JSON.stringify({ ...stored, theme: 'dark', aiIntroSeen: false }))`,
        'quillmark-ai-next.appSettings',
      );
      await app.eval('document.getElementById("aiToggleBtn").click()');
      await sidebarSettled(app);
      await waitFor(() => app.eval('return !!document.querySelector(".ai-intro-card")'), 'intro');
      await classifyInView(app);
      await settledShot(app, 'keyboard-ai-sidebar-intro-dark');
      await shot();
    } finally {
      await app.close();
      await fakes.stop();
      await stopKeyring();
    }
  },
};

export const keyboardScenarios = [keyboardOnly, slowMoveWhileTyping, keyboardAi];
