// Reminders on the real program: a due reminder shows its toast and is marked in its file;
// snoozing writes the snooze; a task finished this week brings up the week in review.
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { assert, assertEqual, settledShot, text, taskFileNames, waitFor } from '../harness.js';

function taskFile({ id, title, status, reminderAt, completedAt }) {
  const done = status === 'completed';
  return `---
schema_version: 1
id: ${id}
title: ${title}
matrix_id: general
quadrant: 1
status: ${status}
completed: ${done}
position: 0
priority: normal
due: null
due_time: null
scheduled_start: null
scheduled_end: null
reminder_enabled: ${reminderAt ? 'true' : 'false'}
reminder_at: ${reminderAt ? `"${reminderAt}"` : 'null'}
snoozed_until: null
last_notified_at: null
recurrence: {}
recurrence_last_completed_at: null
created: "2026-01-05T08:30:00.000Z"
updated: "2026-01-05T08:30:00.000Z"
completed_at: ${completedAt ? `"${completedAt}"` : 'null'}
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

function seedFolder(profile) {
  const folder = profile.file('home', 'Documents', 'Quillmark AI');
  const active = path.join(folder, 'Tasks', 'active');
  const completed = path.join(folder, 'Tasks', 'completed');
  mkdirSync(active, { recursive: true });
  mkdirSync(completed, { recursive: true });
  const reminderFile = path.join(active, 'call-the-bank.md');
  writeFileSync(
    reminderFile,
    taskFile({
      id: '1f4a6c2e-7b3d-4e8f-9a01-2b3c4d5e6f70',
      title: 'Call the bank',
      status: 'active',
      reminderAt: new Date(Date.now() - 5 * 60_000).toISOString(),
    }),
  );
  writeFileSync(
    path.join(completed, 'file-taxes.md'),
    taskFile({
      id: '2a5b7d3f-8c4e-4f90-ab12-3c4d5e6f7081',
      title: 'File taxes',
      status: 'completed',
      completedAt: new Date().toISOString(),
    }),
  );
  return active;
}

// The task file of a title: saving may give it its canonical name.
function fileText(folder, title) {
  for (const name of taskFileNames(folder)) {
    const content = readFileSync(path.join(folder, name), 'utf8');
    if (content.includes(`# ${title}`)) return content;
  }
  return '';
}

const reminderShows = {
  name: 'a due reminder shows its toast, is marked in its file and can be snoozed',
  async run({ driver, profile, shot }) {
    const active = seedFolder(profile);
    const app = await driver.open(profile);
    try {
      const toast = await waitFor(() => text(app, '.reminder-toast'), 'the reminder toast', 30000);
      assert(toast.includes('Call the bank'), `toast text: ${toast}`);
      await waitFor(
        () => /last_notified_at: "?\d{4}-/.test(fileText(active, 'Call the bank')),
        'the reminder to be marked in its file',
      );
      assertEqual(
        await app.eval(
          'return [...document.querySelectorAll(".reminder-toast-actions button")].map((b) => b.textContent)',
        ),
        ['Open', '10 min', '1 hour', 'Tomorrow 9:00', 'Dismiss'],
        'toast actions',
      );
      await waitFor(() => text(app, '.week-review-card'), 'the week in review');
      assert(
        (await text(app, '.week-review-counts')).startsWith('This week: 1 done'),
        'week in review counts',
      );
      await settledShot(app, 'reminder-toast');
      await app.eval(
        '[...document.querySelectorAll(".reminder-toast-actions button")].find((b) => b.textContent === "10 min").click()',
      );
      await waitFor(
        () => /snoozed_until: "?\d{4}-/.test(fileText(active, 'Call the bank')),
        'the snooze to be written',
      );
      assertEqual(await text(app, '.reminder-toast'), null, 'toast closed after snoozing');
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const reminderScenarios = [reminderShows];
