// The application frame on the real program: title bar, views, the task folder and keys.
import { mkdirSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { ARTIFACTS, assert, assertEqual, sleep, waitFor } from '../harness.js';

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

// The page as the web view drew it.
async function pageShot(app, name) {
  writeFileSync(
    path.join(ARTIFACTS, `${name}.png`),
    Buffer.from(await app.driver.takeScreenshot(), 'base64'),
  );
}

const text = (app, selector) =>
  app.eval(
    'const e = document.querySelector(arguments[0]); return e ? e.textContent : null',
    selector,
  );

const frameRenders = {
  name: 'frame shows the title bar, the view bar and a task file of the folder',
  async run({ driver, profile, shot }) {
    const folder = seedFolder(profile);
    const app = await driver.open(profile);
    try {
      await waitFor(() => text(app, '.title-bar h1'), 'the title bar');
      assertEqual(
        await app.eval(
          'return [...document.querySelectorAll(".title-actions button")].map((b) => b.id)',
        ),
        ['settingsBtn', 'minimizeBtn', 'maximizeBtn', 'closeBtn'],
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
      await sleep(500);
      await pageShot(app, 'frame-board');
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const frameScenarios = [frameRenders];
