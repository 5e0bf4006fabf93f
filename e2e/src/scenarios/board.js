// The matrix board on the real program: rows from task files, keyboard and pointer moves
// written back to the files, notes, and the list views.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import { assert, assertEqual, taskFileNames, waitFor } from '../harness.js';

function taskFile({ id, title, quadrant, position, due = null, recurrence = '{}' }) {
  return `---
schema_version: 1
id: ${id}
title: ${title}
matrix_id: general
quadrant: ${quadrant}
status: active
completed: false
position: ${position}
priority: normal
due: ${due === null ? 'null' : `"${due}"`}
due_time: null
scheduled_start: null
scheduled_end: null
reminder_enabled: false
reminder_at: null
snoozed_until: null
last_notified_at: null
recurrence: ${recurrence}
recurrence_last_completed_at: null
created: "2026-01-05T08:30:00.000Z"
updated: "2026-01-05T08:30:00.000Z"
completed_at: null
source: manual
tags: []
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

# ${title}
`;
}

const localDay = (offset) => {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  const pad = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
};

const TASKS = [
  {
    id: 'aaaaaaaa-0000-4000-8000-000000000001',
    title: 'Alpha report',
    quadrant: 1,
    position: 0,
    due: localDay(1),
  },
  { id: 'aaaaaaaa-0000-4000-8000-000000000002', title: 'Beta call', quadrant: 1, position: 1 },
  {
    id: 'aaaaaaaa-0000-4000-8000-000000000003',
    title: 'Gamma plants',
    quadrant: 3,
    position: 0,
    recurrence: '\n  frequency: weekly\n  interval: 1',
  },
];

function seedFolder(profile) {
  const folder = profile.file('home', 'Documents', 'Quillmark AI');
  const active = path.join(folder, 'Tasks', 'active');
  mkdirSync(active, { recursive: true });
  for (const task of TASKS) {
    writeFileSync(
      path.join(active, task.title.toLowerCase().replace(/ /g, '-') + '.md'),
      taskFile(task),
    );
  }
  return active;
}

// A front-matter field of the task file that holds the task with this title (files may be
// renamed by the store).
function field(active, title, key) {
  const { id } = TASKS.find((task) => task.title === title);
  for (const name of taskFileNames(active)) {
    const text = readFileSync(path.join(active, name), 'utf8');
    if (!text.includes(`id: ${id}`)) continue;
    const match = new RegExp(`^${key}: (.*)$`, 'm').exec(text);
    return match ? match[1] : null;
  }
  return null;
}

const rowsIn = (app, quadrant) =>
  app.eval(
    `return [...document.querySelectorAll('[data-quadrant="${quadrant}"] .task-row')].map((r) => r.getAttribute('aria-label'))`,
  );

const boardMoves = {
  name: 'board moves tasks by keyboard and by pointer and saves them',
  async run({ driver, profile, shot }) {
    const active = seedFolder(profile);
    const app = await driver.open(profile);
    try {
      await waitFor(async () => (await rowsIn(app, 1)).length === 2, 'the seeded rows');
      assertEqual(await rowsIn(app, 3), ['Gamma plants'], 'quadrant 3 rows');

      // Alt+Up on the second row of quadrant 1.
      const beta = await app.driver.findElement({ css: '.task-row[aria-label="Beta call"]' });
      await app.eval('arguments[0].focus()', beta);
      await app.driver.actions().keyDown(Key.ALT).sendKeys(Key.ARROW_UP).keyUp(Key.ALT).perform();
      await waitFor(async () => (await rowsIn(app, 1))[0] === 'Beta call', 'Beta to move up');
      const live = 'return document.querySelector(".matrix-grid > [aria-live]").textContent';
      await waitFor(async () => (await app.eval(live)) !== '', 'the announcement');
      assertEqual(
        await app.eval(live),
        'Moved Beta call to position 1 in Do First.',
        'announcement',
      );
      await waitFor(() => field(active, 'Beta call', 'position') === '0', 'Beta saved at 0');
      assertEqual(
        await app.eval('return document.activeElement.getAttribute("aria-label")'),
        'Beta call',
        'focus after the move',
      );

      // Drag Alpha (now second in quadrant 1) into the empty quadrant 2.
      const alpha = await app.driver.findElement({
        css: '.task-row[aria-label="Alpha report"] .task-title',
      });
      const target = await app.driver.findElement({ css: '[data-quadrant="2"] .task-stack' });
      await app.driver
        .actions()
        .move({ origin: alpha })
        .press()
        .move({ origin: alpha, x: 10, y: 10 })
        .move({ origin: target, x: 0, y: -10 })
        .perform();
      const hovering = ['quadrant is-drop-target', true, true];
      let hovered = null;
      await waitFor(async () => {
        hovered = await app.eval(
          'return [document.querySelector("[data-quadrant=\\"2\\"]").className, !!document.querySelector(".task-drag-overlay"), !!document.querySelector("[data-quadrant=\\"2\\"] .task-drop-indicator")]',
        );
        return JSON.stringify(hovered) === JSON.stringify(hovering);
      }, 'the drop target to show').catch(() => undefined);
      await app.driver.actions().release().perform();
      assertEqual(hovered, hovering, 'drop target while hovering');
      await waitFor(
        async () => (await rowsIn(app, 2))[0] === 'Alpha report',
        'Alpha in quadrant 2',
      );
      await waitFor(() => field(active, 'Alpha report', 'quadrant') === '2', 'Alpha saved in 2');
      assertEqual(await rowsIn(app, 1), ['Beta call'], 'quadrant 1 after the drag');

      // Notes open with Enter on a focused row.
      const gamma = await app.driver.findElement({ css: '.task-row[aria-label="Gamma plants"]' });
      await app.eval('arguments[0].focus()', gamma);
      await app.driver.actions().sendKeys(Key.ENTER).perform();
      await waitFor(() => app.eval('return !!document.querySelector(".task-notes-area")'), 'notes');
      const notes = await app.driver.findElement({ css: '.task-notes-area' });
      await notes.sendKeys('Buy soil');
      await waitFor(() => {
        const { id } = TASKS.find((task) => task.title === 'Gamma plants');
        return taskFileNames(active).some((name) => {
          const text = readFileSync(path.join(active, name), 'utf8');
          return text.includes(`id: ${id}`) && text.includes('Buy soil');
        });
      }, 'the notes to be saved');
      await shot();
    } finally {
      await app.close();
    }
  },
};

const listViews = {
  name: 'list views show due and recurring tasks',
  async run({ driver, profile, shot }) {
    seedFolder(profile);
    const app = await driver.open(profile);
    try {
      await waitFor(async () => (await rowsIn(app, 1)).length === 2, 'the seeded rows');
      const tab = async (label) => {
        const tabs = await app.driver.findElements({ css: '.view-tabs [role=tab]' });
        for (const t of tabs) if ((await t.getText()) === label) await t.click();
      };
      await tab('Due');
      await waitFor(
        () => app.eval('return !!document.querySelector(".list-view")'),
        'the Due list',
      );
      assertEqual(
        await app.eval(
          'return [...document.querySelectorAll(".due-bucket-heading")].map((h) => h.firstChild.textContent)',
        ),
        ['Tomorrow'],
        'due groups',
      );
      await tab('Recurring');
      await waitFor(
        () => app.eval('return document.querySelector(".task-repeat-pill")?.textContent'),
        'the cadence pill',
      );
      assertEqual(
        await app.eval('return document.querySelector(".task-repeat-pill").textContent'),
        'Weekly',
        'cadence',
      );
      await tab('Done');
      await waitFor(
        () => app.eval('return document.querySelector(".empty-state")?.textContent'),
        'Done',
      );
      assert(
        (await app.eval('return document.querySelector(".list-view-count").textContent')) ===
          'This week: 0 done',
        'done count',
      );
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const boardScenarios = [boardMoves, listViews];
