// The application frame on the real program: title bar, views, the task folder and keys.
import { mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { assert, assertEqual, settledShot, text, taskFileNames, waitFor } from '../harness.js';

const SEEDED = `---
schema_version: 1
id: 6b1e0c4e-2f1a-4d8b-9a57-3c1f0d2e4b61
title: Water the plants
matrix_id: general
quadrant: 2
status: active
completed: false
position: 0
priority: normal
due: null
due_time: null
scheduled_start: null
scheduled_end: null
reminder_enabled: false
reminder_at: null
snoozed_until: null
last_notified_at: null
recurrence: {}
recurrence_last_completed_at: null
created: "2026-01-05T08:30:00.000Z"
updated: "2026-01-05T08:30:00.000Z"
completed_at: null
source: manual
tags:
  - home
ai:
  classified: false
  confidence: 1
  reason: null
  provider: null
  model: null
  original_text: null
  rewritten: false
  user_corrected: false
---

# Water the plants
`;

// The default task folder of a profile, with one task file in it and the tour marked done.
export function seedFolder(profile) {
  const folder = profile.file('home', 'Documents', 'Quillmark AI');
  mkdirSync(path.join(folder, 'Tasks', 'active'), { recursive: true });
  writeFileSync(path.join(folder, 'Tasks', 'active', 'water-the-plants.md'), SEEDED);
  return folder;
}

// Marks the welcome tour done and reloads, so it does not open when the folder becomes empty.
export async function markTourDone(app) {
  await app.eval(
    'localStorage.setItem("quillmark-ai-next.appSettings", JSON.stringify({ onboardingCompleted: true, onboardingVersion: 1 }))',
  );
  await app.driver.navigate().refresh();
}

const frameRenders = {
  name: 'frame shows the board with a task file of the folder; Ctrl+N adds a task; a row has a menu',
  async run({ driver, profile, shot }) {
    const folder = seedFolder(profile);
    const app = await driver.open(profile);
    try {
      await waitFor(() => text(app, '.title-bar h1'), 'the title bar');
      assertEqual(
        await app.eval(
          'return [...document.querySelectorAll(".title-actions button")].map((b) => b.id)',
        ),
        ['aiToggleBtn', 'settingsBtn', 'minimizeBtn', 'maximizeBtn', 'closeBtn'],
        'title-bar buttons',
      );
      assertEqual(
        await app.eval(
          'return [...document.querySelectorAll(".view-tabs [role=tab]")].map((b) => b.textContent)',
        ),
        ['Matrix', 'Due', 'Recurring', 'Done'],
        'view tabs',
      );
      const theme = await app.eval('return document.querySelector(".desktop-shell").dataset.theme');
      assert(['dark', 'light', 'high_contrast'].includes(theme), `resolved theme: ${theme}`);
      // The start-up opened the default folder and read the seeded task.
      await waitFor(
        async () => readdirSync(folder).includes('.quillmark') || (await text(app, '.error-band')),
        'the folder to open',
      );
      assertEqual(await text(app, '.error-band'), null, 'error band');
      assert(readdirSync(folder).includes('.quillmark'), 'the folder layout was made');
      // The board: four quadrants, the seeded task in quadrant 2.
      await waitFor(
        () => app.eval('return document.querySelectorAll(".matrix-grid .quadrant").length === 4'),
        'the board',
      );
      const seeded = await waitFor(
        () =>
          app.eval(
            'const row = document.querySelector(\'.quadrant[data-quadrant="2"] [data-task-id]\'); return row && row.textContent',
          ),
        'the seeded task in quadrant 2',
      );
      assert(seeded.includes('Water the plants'), `seeded row: ${seeded}`);
      await settledShot(app, 'frame-board');

      // Ctrl+N opens the inline add of quadrant 1; a title and Enter write a task file.
      await app.eval('document.activeElement && document.activeElement.blur()');
      await app.driver.actions().keyDown(Key.CONTROL).sendKeys('n').keyUp(Key.CONTROL).perform();
      await waitFor(
        () =>
          app.eval(
            'return document.activeElement && document.activeElement.classList.contains("inline-task-input")',
          ),
        'the inline add field',
      );
      assertEqual(
        await app.eval('return document.activeElement.closest(".quadrant").dataset.quadrant'),
        '1',
        'inline add quadrant',
      );
      await app.driver.actions().sendKeys('Call the bank', Key.ENTER).perform();
      const written = await waitFor(() => {
        const files = taskFileNames(path.join(folder, 'Tasks', 'active'));
        const file = files.find((name) => name !== 'water-the-plants.md');
        return file && readFileSync(path.join(folder, 'Tasks', 'active', file), 'utf8');
      }, 'the new task file');
      assert(/^title: Call the bank$/m.test(written), `new file: ${written}`);
      assert(/^quadrant: 1$/m.test(written), `new file quadrant: ${written}`);
      await waitFor(
        () =>
          app.eval(
            'return document.querySelector(\'.quadrant[data-quadrant="1"] [data-task-id]\') !== null',
          ),
        'the new row',
      );

      // The context menu opens on a row, at the pointer, with the row's task.
      const row = await app.driver.findElement(
        By.css('.quadrant[data-quadrant="2"] [data-task-id]'),
      );
      await app.driver.actions().contextClick(row).perform();
      const menu = await waitFor(
        () =>
          app.eval(
            'const m = document.querySelector(".context-menu"); return m && m.getAttribute("aria-label")',
          ),
        'the context menu',
      );
      assertEqual(menu, 'Actions for Water the plants', 'menu name');
      assertEqual(
        await app.eval('return document.activeElement.getAttribute("role")'),
        'menuitem',
        'focus in the menu',
      );
      await settledShot(app, 'frame-context-menu');
      await app.driver.actions().sendKeys(Key.ESCAPE).perform();
      await waitFor(
        () => app.eval('return document.querySelector(".context-menu") === null'),
        'menu closed',
      );
      await shot();
    } finally {
      await app.close();
    }
  },
};

const filesIn = (folder, ...parts) => {
  try {
    return readdirSync(path.join(folder, ...parts), { recursive: true }).filter((name) =>
      String(name).endsWith('.md'),
    );
  } catch {
    return [];
  }
};

// Clicks the first element that matches and whose text or accessible name is the given one.
export const clickNamed = (app, selector, name) =>
  app.eval(
    `const el = [...document.querySelectorAll(arguments[0])].find(
       (e) => e.textContent.trim() === arguments[1] || e.getAttribute('aria-label') === arguments[1]);
     if (!el) return false; el.click(); return true;`,
    selector,
    name,
  );

async function openMenu(app) {
  await app.eval(`const row = document.querySelector('[data-task-id]');
    const box = row.getBoundingClientRect();
    row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true,
      clientX: box.left + 20, clientY: box.top + 10 }));`);
  await waitFor(() => app.eval('return document.querySelector(".context-menu") !== null'), 'menu');
}

const pressCtrl = (app, key) =>
  app.driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();

const taskRoundTrip = {
  name: 'a task moves, completes, is deleted and comes back with undo; settings open the trash',
  async run({ driver, profile, shot }) {
    const folder = seedFolder(profile);
    const app = await driver.open(profile);
    try {
      await markTourDone(app);
      await waitFor(
        () => app.eval('return document.querySelector("[data-task-id]") !== null'),
        'the row',
      );

      // Move to quadrant 1 through the menu; the file follows.
      await openMenu(app);
      assert(
        await clickNamed(app, '.context-menu [role=menuitem]', 'Move to Q1 Do First'),
        'move entry',
      );
      await waitFor(() => {
        const [name] = filesIn(folder, 'Tasks', 'active');
        const text = name ? readFileSync(path.join(folder, 'Tasks', 'active', name), 'utf8') : '';
        return /^quadrant: 1$/m.test(text);
      }, 'the file in quadrant 1');
      await waitFor(
        () =>
          app.eval(
            'return document.querySelector(\'.quadrant[data-quadrant="1"] [data-task-id]\') !== null',
          ),
        'the row in quadrant 1',
      );

      // Complete it: the file moves to the completed folder; undo brings it back.
      assert(await clickNamed(app, '.done-check', 'Mark Water the plants done'), 'done check');
      await waitFor(() => filesIn(folder, 'Tasks', 'completed').length === 1, 'the completed file');
      await waitFor(
        () => app.eval('return document.querySelector("[data-task-id]") === null'),
        'row gone',
      );
      await app.eval('document.activeElement && document.activeElement.blur()');
      await pressCtrl(app, 'z');
      await waitFor(() => filesIn(folder, 'Tasks', 'completed').length === 0, 'undone completion');
      await waitFor(() => filesIn(folder, 'Tasks', 'active').length === 1, 'the active file again');
      await waitFor(
        () => app.eval('return document.querySelector("[data-testid=live-announcer]").textContent'),
        'the undo announcement',
      );

      // Delete asks first; confirming moves the file to the trash; undo restores it.
      await waitFor(
        () => app.eval('return document.querySelector("[data-task-id]") !== null'),
        'row back',
      );
      await openMenu(app);
      assert(await clickNamed(app, '.context-menu [role=menuitem]', 'Delete'), 'delete entry');
      await waitFor(
        () => app.eval('return document.querySelector("[role=dialog]") !== null'),
        'ask',
      );
      assert(await clickNamed(app, '[role=dialog] .danger-button', 'Delete'), 'confirm');
      await waitFor(() => filesIn(folder, 'Tasks', 'active').length === 0, 'the file deleted');
      assert(filesIn(folder, '.quillmark', 'trash').length === 1, 'one file in the trash');
      await waitFor(
        () => app.eval('return document.querySelector("[role=dialog]") === null'),
        'closed',
      );
      await pressCtrl(app, 'z');
      await waitFor(() => filesIn(folder, 'Tasks', 'active').length === 1, 'undone delete');

      // Settings open from the title bar; the trash dialog opens from the task folder tab.
      await app.eval('document.getElementById("settingsBtn").click()');
      await waitFor(() => clickNamed(app, '[role=tab]', 'Task folder'), 'the settings dialog');
      await waitFor(() => clickNamed(app, 'button', 'Open trash'), 'the trash button');
      const title = await waitFor(
        () =>
          app.eval(
            'const h = document.querySelector("[role=dialog] h2"); return h && h.textContent === "Trash" && h.textContent',
          ),
        'the trash dialog',
      );
      assertEqual(title, 'Trash', 'trash dialog');
      await settledShot(app, 'frame-trash');
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const frameScenarios = [frameRenders, taskRoundTrip];
