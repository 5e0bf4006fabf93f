// The welcome tour on a first run and the settings dialog, on the real program.
import { existsSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { assert, assertEqual, settled, settledShot, text, waitFor } from '../harness.js';

// Clicks the button with this accessible name (aria-label, else its text) inside the dialog.
const clickButton = (app, name) =>
  waitFor(
    () =>
      app.eval(
        `const name = arguments[0];
         const buttons = [...document.querySelectorAll('[role=dialog] button, [role=dialog] [role=tab], [role=dialog] [role=radio]')];
         const b = buttons.find((e) => (e.getAttribute('aria-label') || e.textContent.trim()) === name);
         if (!b || b.disabled) return false;
         b.click();
         return true;`,
        name,
      ),
    `the button "${name}"`,
  );

const storedSettings = async (app) =>
  JSON.parse(
    (await app.eval('return localStorage.getItem("quillmark-ai-next.appSettings")')) ?? '{}',
  );

const dialogTitle = (app) => text(app, '[role=dialog] h2');

const firstRunTour = {
  name: 'a first run opens the welcome tour, makes the default folder, adds the examples and ends with Start',
  async run({ driver, profile, shot }) {
    const folder = profile.file('home', 'Documents', 'Quillmark AI');
    const app = await driver.open(profile);
    try {
      await waitFor(
        async () => (await dialogTitle(app)) === 'Welcome to Quillmark AI',
        'the welcome tour',
      );
      assertEqual(
        await app.eval('return document.querySelector("[role=dialog] header button")'),
        null,
        'a first-run tour has no close button',
      );
      await waitFor(
        () => app.eval('return !!document.querySelector(".welcome-storage.is-needed")'),
        'the tour asking where the tasks go',
      );
      assert(!existsSync(folder), 'the default folder is made only once it is picked');
      await clickButton(app, 'Use default folder');
      await waitFor(() => text(app, '.welcome-storage-path'), 'the open task folder');
      assertEqual(await text(app, '.welcome-storage-path'), folder, 'the folder shown');
      await settledShot(app, 'welcome-step1');

      await clickButton(app, 'Next');
      await waitFor(() => text(app, '.welcome-sorted-list'), 'the example step');
      await settledShot(app, 'welcome-step2');
      await clickButton(app, 'Add 4 example tasks');
      await waitFor(
        () => app.eval('return !!document.querySelector(".welcome-choice-grid")'),
        'the AI step',
      );
      const files = readdirSync(path.join(folder, 'Tasks', 'active')).filter((name) =>
        name.endsWith('.md'),
      );
      assertEqual(files.length, 4, 'example task files');
      await settledShot(app, 'welcome-step3');

      await clickButton(app, 'Start');
      await waitFor(async () => (await dialogTitle(app)) === null, 'the tour to close');
      const stored = await storedSettings(app);
      assertEqual(
        [stored.onboardingCompleted, stored.onboardingVersion, stored.aiProvider],
        [true, 1, 'none'],
        'stored onboarding state',
      );
      await shot();
    } finally {
      await app.close();
    }
  },
};

const settingsDialog = {
  name: 'the settings dialog changes the theme, re-reads the folder and lists the shortcuts',
  async run({ driver, profile, shot }) {
    const app = await driver.open(profile);
    try {
      // Mark the tour done so it does not open by itself.
      await app.reload(
        'localStorage.setItem("quillmark-ai-next.appSettings", JSON.stringify({ onboardingCompleted: true, onboardingVersion: 1, theme: "dark" }))',
      );
      // The folder has been read (the empty board's guide shows), when a tour would open.
      await waitFor(
        () => app.eval('return !!document.querySelector(".empty-guide-card")'),
        'the empty board',
      );
      await settled(app);
      assertEqual(await dialogTitle(app), null, 'no dialog after a finished tour');
      await app.eval('document.getElementById("settingsBtn").click()');
      await waitFor(async () => (await dialogTitle(app)) === 'Settings', 'the settings dialog');
      assertEqual(
        await app.eval(
          'return [...document.querySelectorAll(".settings-dialog [role=tab]")].map((t) => t.textContent)',
        ),
        ['General', 'Appearance', 'AI', 'Matrices', 'Task folder', 'Account', 'About'],
        'settings tabs',
      );
      await settledShot(app, 'settings-general');

      await clickButton(app, 'Appearance');
      await clickButton(app, 'Theme');
      await waitFor(
        () =>
          app.eval(
            `const o = [...document.querySelectorAll('[role=option]')].find((e) => e.textContent.trim() === 'Light');
             if (!o) return false; o.click(); return true;`,
          ),
        'the Light option',
      );
      await waitFor(
        async () =>
          (await app.eval('return document.querySelector(".desktop-shell").dataset.theme')) ===
          'light',
        'the light theme',
      );
      assertEqual((await storedSettings(app)).theme, 'light', 'stored theme');
      await settledShot(app, 'settings-appearance-light');

      await clickButton(app, 'Task folder');
      await waitFor(
        async () => (await text(app, '.settings-tabpanel'))?.includes('Saved in'),
        'the folder tab',
      );
      await clickButton(app, 'Reload task files');
      await waitFor(
        async () => (await text(app, '.settings-note')) === 'Re-read every task file.',
        'the re-read note',
      );
      await settledShot(app, 'settings-folder');

      await clickButton(app, 'About');
      const terms = await app.eval(
        'return [...document.querySelectorAll(".settings-shortcut-grid dt")].map((d) => d.textContent)',
      );
      assertEqual(terms.length, 10, 'shortcut count');
      assertEqual(terms[7], 'Alt+Up or Alt+Down', 'arrow keys in words');
      await settledShot(app, 'settings-about');

      await clickButton(app, 'View third-party notices');
      await waitFor(
        async () => (await text(app, '.notices-text'))?.includes('License'),
        'the notices text',
      );
      await clickButton(app, 'Close');
      await waitFor(async () => (await dialogTitle(app)) === 'Settings', 'back to settings');
      assert(
        (await text(app, '.settings-tabpanel'))?.includes('Keyboard shortcuts'),
        'settings reopened on the About tab',
      );
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const settingsScenarios = [firstRunTour, settingsDialog];
