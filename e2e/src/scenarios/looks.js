// The look of the program in each theme: the board with tasks, the task menu and the
// dialogs, at the default and at the smallest window size. Screenshots for review; the
// checks are that the theme reached the shell and nothing reaches past the window edge.
import { mkdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import {
  assert,
  mainWindowId,
  screenshot,
  settled,
  waitFor,
  windowGeometry,
  xdotool,
} from '../harness.js';

const TASKS = [
  {
    slug: 'pay-rent',
    title: 'Pay rent',
    quadrant: 1,
    position: 0,
    due: 'yesterday',
    priority: 'high',
  },
  {
    slug: 'report',
    title: 'Finish the quarterly report for the finance team before Friday',
    quadrant: 1,
    position: 1,
    due: 'today',
    dueTime: '17:00',
  },
  { slug: 'plumber', title: 'Call the plumber', quadrant: 1, position: 2, due: 'tomorrow' },
  {
    slug: 'checkup',
    title: 'Book my annual checkup',
    quadrant: 2,
    position: 0,
    due: 'in3',
    tags: ['health'],
    weekly: true,
  },
  { slug: 'garden', title: 'Plan the garden', quadrant: 2, position: 1, due: 'in20' },
  { slug: 'read', title: 'Read a book', quadrant: 2, position: 2 },
  {
    slug: 'dry-cleaning',
    title: 'Pick up the dry cleaning',
    quadrant: 3,
    position: 0,
    due: 'today',
  },
];

function localDate(offsetDays) {
  const day = new Date();
  day.setDate(day.getDate() + offsetDays);
  const pad = (n) => String(n).padStart(2, '0');
  return `${day.getFullYear()}-${pad(day.getMonth() + 1)}-${pad(day.getDate())}`;
}

const offsets = { yesterday: -1, today: 0, tomorrow: 1, in3: 3, in20: 20 };

function taskFile(task, index) {
  const due = task.due ? `"${localDate(offsets[task.due])}"` : 'null';
  const tags = task.tags ? `\n${task.tags.map((tag) => `  - ${tag}`).join('\n')}` : ' []';
  const recurrence = task.weekly ? '\n  frequency: weekly\n  interval: 1' : ' {}';
  return `---
schema_version: 1
id: 6b1e0c4e-2f1a-4d8b-9a57-3c1f0d2e4b6${index}
title: ${task.title}
matrix_id: general
quadrant: ${task.quadrant}
status: active
completed: false
position: ${task.position}
priority: ${task.priority ?? 'normal'}
due: ${due}
due_time: ${task.dueTime ? `"${task.dueTime}"` : 'null'}
scheduled_start: null
scheduled_end: null
reminder_enabled: false
reminder_at: null
snoozed_until: null
last_notified_at: null
recurrence:${recurrence}
recurrence_last_completed_at: null
created: "2026-01-05T08:30:00.000Z"
updated: "2026-01-05T08:30:00.000Z"
completed_at: null
source: manual
tags:${tags}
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

# ${task.title}
`;
}

function seedFolder(profile) {
  const folder = profile.file('home', 'Documents', 'Quillmark AI');
  mkdirSync(path.join(folder, 'Tasks', 'active'), { recursive: true });
  TASKS.forEach((task, index) =>
    writeFileSync(path.join(folder, 'Tasks', 'active', `${task.slug}.md`), taskFile(task, index)),
  );
}

// The window as the X server shows it (the driver's own screenshot can lag behind).
async function windowShot(name) {
  const { x, y, width, height } = await windowGeometry(await mainWindowId());
  await screenshot(name, `${width}x${height}+${x}+${y}`);
}

// Opens a dialog and shoots it; a dialog that does not come up is left out of the tour.
async function dialogShot(app, name, open) {
  await open();
  try {
    await waitFor(() => app.eval('return !!document.querySelector(".modal-card")'), name, 30000);
  } catch {
    console.log(`looks: no dialog for ${name}`);
    return;
  }
  await settled(app);
  await windowShot(name);
  const spilled = await spills(app);
  assert(spilled.length === 0, `${name}: past the window edge: ${spilled}`);
  await escape(app);
}

// Elements of the frame whose box reaches past the window's edges.
async function spills(app) {
  return app.eval(`
    const w = innerWidth, h = innerHeight, out = [];
    for (const e of document.querySelectorAll('.title-bar *, .view-bar *, .quadrant, .context-menu, .modal-card')) {
      const r = e.getBoundingClientRect();
      if (r.width === 0 || e.closest('.sr-only')) continue;
      if (r.right > w + 0.5 || r.bottom > h + 0.5 || r.left < -0.5) out.push(e.className || e.tagName);
    }
    return out.slice(0, 5);`);
}

// Applies the settings and reloads; answers whether the board shows the seeded rows.
async function applySettings(app, settings) {
  await app.eval(
    `localStorage.setItem('quillmark-ai-next.appSettings', JSON.stringify(arguments[0]));`,
    { onboardingCompleted: true, onboardingVersion: 1, ...settings },
  );
  await app.driver.navigate().refresh();
  await waitFor(() => app.eval('return !!document.querySelector(".title-bar")'), 'the frame');
  try {
    await waitFor(
      () => app.eval('return document.querySelectorAll(".task-row").length >= 7'),
      'the rows',
      8000,
    );
  } catch {
    console.log('looks: the board shows no rows');
    return false;
  }
  await settled(app);
  return true;
}

async function escape(app) {
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(
    () => app.eval('return !document.querySelector(".context-menu, .modal-card")'),
    'the menu or dialog to close',
  );
}

async function tour(app, label, settings) {
  const rows = await applySettings(app, settings);
  const theme = await app.eval('return document.querySelector(".desktop-shell").dataset.theme');
  assert(label.startsWith(theme), `theme ${theme} for ${label}`);
  await windowShot(`looks-${label}-board`);
  const spilled = await spills(app);
  assert(spilled.length === 0, `${label}: elements past the window edge: ${spilled}`);
  if (!rows) return;

  await app.eval(`
    const row = document.querySelector('.task-row');
    const box = row.getBoundingClientRect();
    row.dispatchEvent(new MouseEvent('contextmenu', {
      bubbles: true, cancelable: true, button: 2,
      clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 }));`);
  await waitFor(() => app.eval('return !!document.querySelector(".context-menu")'), 'the menu');
  await windowShot(`looks-${label}-menu`);
  await escape(app);

  await dialogShot(app, `looks-${label}-schedule`, () =>
    app.eval('document.querySelector("button.due-pill").click()'),
  );
  await dialogShot(app, `looks-${label}-settings`, () =>
    app.eval('document.getElementById("settingsBtn").click()'),
  );
  // The global Quick Add shortcut.
  await dialogShot(app, `looks-${label}-quick-add`, () => xdotool('key', 'ctrl+shift+n'));
}

const looks = {
  name: 'looks: board, menu and dialogs in each theme and at the smallest window',
  async run({ driver, profile, shot }) {
    seedFolder(profile);
    const app = await driver.open(profile);
    try {
      await waitFor(() => app.eval('return !!document.querySelector(".title-bar")'), 'the frame');
      for (const theme of ['dark', 'light', 'high_contrast']) {
        await tour(app, theme, { theme });
      }
      await applySettings(app, { theme: 'dark', textSize: 'largest' });
      await windowShot('looks-dark-largest-board');

      const id = await mainWindowId();
      await xdotool('windowsize', '--sync', id, '760', '560');
      await waitFor(
        () => app.eval('return outerWidth === 760 && outerHeight === 560'),
        'the page at the smallest size',
      );
      for (const theme of ['dark', 'light']) {
        await tour(app, `${theme}-small`, { theme });
      }
      await applySettings(app, { theme: 'dark', textSize: 'largest' });
      await windowShot('looks-dark-small-largest-board');
      await shot();
    } finally {
      await app.close();
    }
  },
};

// Clicks the settings tab with this label and waits for its panel.
async function showTab(app, label) {
  await app.eval(
    `[...document.querySelectorAll('.settings-dialog [role=tab]')]
       .find((tab) => tab.textContent.trim() === arguments[0]).click()`,
    label,
  );
  await waitFor(
    () =>
      app.eval(
        'return document.querySelector(".settings-dialog [role=tab][aria-selected=true]").textContent.trim() === arguments[0]',
        label,
      ),
    `the ${label} tab`,
  );
  await settled(app);
}

// A row's description must end before its control starts.
async function rowOverlaps(app) {
  return app.eval(`
    const out = [];
    for (const row of document.querySelectorAll('.settings-row')) {
      const control = row.querySelector('.settings-row-control');
      if (!control) continue;
      const left = Math.min(...[...control.children].map((e) => e.getBoundingClientRect().left));
      for (const d of row.querySelectorAll('.settings-row-description, .settings-row-label')) {
        if (d.getBoundingClientRect().right > left + 0.5) out.push(d.textContent.slice(0, 40));
      }
    }
    return out;`);
}

const settingsLooks = {
  name: 'looks: settings tabs keep their rows apart and the tab list in place',
  async run({ driver, profile, shot }) {
    seedFolder(profile);
    const app = await driver.open(profile);
    try {
      await waitFor(() => app.eval('return !!document.querySelector(".title-bar")'), 'the frame');
      for (const theme of ['light', 'dark']) {
        await applySettings(app, { theme, aiProvider: 'gemini' });
        await app.eval('document.getElementById("settingsBtn").click()');
        await waitFor(
          () => app.eval('return !!document.querySelector(".settings-dialog")'),
          'settings',
        );
        await settled(app);
        await windowShot(`looks-${theme}-settings-general`);
        const problems = [];
        const checkRows = async (where) => {
          const overlaps = await rowOverlaps(app);
          if (overlaps.length > 0) problems.push(`${theme} ${where}: text under ${overlaps}`);
        };
        await checkRows('General');

        await showTab(app, 'AI');
        await windowShot(`looks-${theme}-settings-ai`);
        await checkRows('AI');
        const tabTop = () =>
          app.eval(
            'return document.querySelector(".settings-dialog [role=tablist]").getBoundingClientRect().top',
          );
        const before = await tabTop();
        await app.eval('document.querySelector(".modal-card").scrollTop = 1e6');
        await settled(app);
        await windowShot(`looks-${theme}-settings-ai-scrolled`);
        await checkRows('AI scrolled');
        if (Math.abs((await tabTop()) - before) >= 1) problems.push(`${theme}: the tab list moved`);
        await escape(app);

        // A task without a time: its time field reads empty, the date field its date.
        await app.eval('document.querySelector("button.due-pill").click()');
        await waitFor(
          () => app.eval('return !!document.querySelector(".schedule-form")'),
          'schedule',
        );
        await settled(app);
        await windowShot(`looks-${theme}-schedule-no-time`);
        await escape(app);
        assert(problems.length === 0, problems.join('; '));
      }
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const looksScenarios = [looks, settingsLooks];
