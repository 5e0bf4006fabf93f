// Task dialogs on the real program: Quick Add from the global shortcut, Add Matrix.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { By, Key } from 'selenium-webdriver';
import { assert, assertEqual, settledShot, taskFileNames, waitFor, xdotool } from '../harness.js';
import { seedFolder } from './frame.js';

const dialogName = (app) =>
  app.eval(
    `const card = document.querySelector('[role=dialog]');
     return card ? document.getElementById(card.getAttribute('aria-labelledby')).textContent : null;`,
  );

const focusedLabel = (app) =>
  app.eval(
    `const e = document.activeElement;
     return e ? (e.getAttribute('aria-label') || e.closest('label')?.textContent || e.tagName) : null;`,
  );

async function openOnFolder(driver, profile) {
  const folder = seedFolder(profile);
  const app = await driver.open(profile);
  await waitFor(() => readdirSync(folder).includes('.quillmark'), 'the folder to open');
  await waitFor(
    () => app.eval('return document.querySelector("[data-task-id]") !== null'),
    'the seeded row',
  );
  return { app, folder };
}

const quickAdd = {
  name: 'Quick Add from the shortcut saves a task file and closes; the background is inert meanwhile',
  async run({ driver, profile, shot }) {
    const { app, folder } = await openOnFolder(driver, profile);
    try {
      await waitFor(
        async () => (await app.invoke('app_quick_add_shortcut_state')).ok?.registered,
        'the shortcut to be registered',
      );
      await xdotool('key', 'ctrl+shift+n');
      await waitFor(async () => (await dialogName(app)) === 'Quick Add', 'the Quick Add dialog');
      await waitFor(async () => (await focusedLabel(app)) === 'Task', 'focus in the title');
      assertEqual(
        await app.eval('return document.querySelector(".view-bar").hasAttribute("inert")'),
        true,
        'view bar inert',
      );
      const title = await app.driver.findElement(By.css('.quick-capture-form input[type=text]'));
      await title.sendKeys('Call the plumber');
      const q2 = await app.driver.findElement(By.css('button[aria-label="Q2 Schedule"]'));
      await q2.click();
      await waitFor(async () => (await q2.getAttribute('aria-pressed')) === 'true', 'Q2 chosen');
      await settledShot(app, 'dialogs-quick-add');
      await title.sendKeys(Key.ENTER);
      const active = path.join(folder, 'Tasks', 'active');
      await waitFor(() => taskFileNames(active).length === 2, 'the new task file');
      const added = taskFileNames(active).find((name) => name !== 'water-the-plants.md');
      const text = readFileSync(path.join(active, added), 'utf8');
      assert(text.includes('title: Call the plumber'), text);
      assert(text.includes('quadrant: 2'), text);
      await waitFor(async () => (await dialogName(app)) === null, 'the dialog to close');
      // The dialog's clean-up runs just after it leaves the page.
      await waitFor(
        () => app.eval('return !document.querySelector(".view-bar").hasAttribute("inert")'),
        'view bar usable again',
      );
      await shot();
    } finally {
      await app.close();
    }
  },
};

const addMatrix = {
  name: 'Add Matrix creates a Work space from its template and writes the matrix list',
  async run({ driver, profile, shot }) {
    const { app, folder } = await openOnFolder(driver, profile);
    try {
      const opener = await app.driver.findElement(By.css('.matrix-add'));
      await opener.click();
      await waitFor(async () => (await dialogName(app)) === 'Add Matrix', 'the Add Matrix dialog');
      await waitFor(async () => (await focusedLabel(app)) === 'Matrix name', 'focus in the name');
      const work = await app.driver.findElement(By.xpath('//fieldset//button[text()="Work"]'));
      await work.click();
      await waitFor(
        async () => (await work.getAttribute('aria-pressed')) === 'true',
        'Work chosen',
      );
      assertEqual(await dialogName(app), 'Add Matrix', 'still open');
      await settledShot(app, 'dialogs-add-matrix');
      // Tab stays inside the dialog.
      for (let i = 0; i < 8; i += 1) {
        await app.driver.actions().sendKeys(Key.TAB).perform();
        assert(
          await app.eval('return !!document.activeElement.closest("[role=dialog]")'),
          'focus left the dialog',
        );
      }
      await app.driver.findElement(By.css('.add-matrix-form button[type=submit]')).click();
      await waitFor(async () => (await dialogName(app)) === null, 'the dialog to close');
      const list = path.join(folder, '.quillmark', 'matrices.json');
      await waitFor(() => readFileSync(list, 'utf8').includes('"work"'), 'the matrix list');
      assertEqual(
        await app.eval(
          'return document.querySelector(".matrix-selector .dropdown-select-trigger").textContent',
        ),
        'Work',
        'the new matrix is shown',
      );
      assertEqual(
        await app.eval('return document.activeElement === document.querySelector(".matrix-add")'),
        true,
        'focus back on the add button',
      );
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const dialogScenarios = [quickAdd, addMatrix];
