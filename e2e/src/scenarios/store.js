// The task folder seen through the page: outside edits arrive, deleted tasks can be restored.
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { By } from 'selenium-webdriver';
import { assert, assertEqual, waitFor } from '../harness.js';
import { markTourDone, seedFolder } from './frame.js';

const TASK_ID = '6b1e0c4e-2f1a-4d8b-9a57-3c1f0d2e4b61';
const ROW = `[data-task-id="${TASK_ID}"]`;

const rowTitle = (app) =>
  app.eval(
    'const row = document.querySelector(arguments[0]); return row ? row.getAttribute("aria-label") : null',
    ROW,
  );

// Clicks the button of the shown dialog (or menu) whose text or accessible name is `label`.
async function clickLabelled(app, scope, label) {
  const button = await waitFor(async () => {
    const found = await app.driver.findElements(
      By.xpath(
        `${scope}//button[normalize-space(.)="${label}" or @aria-label="${label}"] | ` +
          `${scope}//*[@role="menuitem"][normalize-space(.)="${label}"]`,
      ),
    );
    return found[0];
  }, `the "${label}" button`);
  // The driver's own scrolling leaves a button at a scrolling panel's clipped edge.
  await app.eval('arguments[0].scrollIntoView({ block: "center" })', button);
  await button.click();
}

async function clickTab(app, label) {
  const tab = await waitFor(async () => {
    const found = await app.driver.findElements(
      By.xpath(`//*[@role="tab"][normalize-space(.)="${label}"]`),
    );
    return found[0];
  }, `the "${label}" tab`);
  await tab.click();
}

const outsideEdit = {
  name: 'store: a task file edited on disk shows changed in the page',
  async run({ driver, profile, shot }) {
    const folder = seedFolder(profile);
    const file = path.join(folder, 'Tasks', 'active', 'water-the-plants.md');
    const app = await driver.open(profile);
    try {
      await waitFor(async () => (await rowTitle(app)) === 'Water the plants', 'the seeded task');
      const edited = readFileSync(file, 'utf8')
        .replace('title: Water the plants', 'title: Water the garden')
        .replace('# Water the plants', '# Water the garden');
      const started = Date.now();
      writeFileSync(file, edited);
      await waitFor(
        async () => (await rowTitle(app)) === 'Water the garden',
        'the edited title in the page',
      );
      console.log(`     outside edit shown after ${Date.now() - started} ms`);
      // The page only read the file; it wrote nothing back.
      assertEqual(readFileSync(file, 'utf8'), edited, 'task file after the re-read');
      await shot();
    } finally {
      await app.close();
    }
  },
};

const trashRestore = {
  name: 'store: a deleted task is listed in the trash dialog and restores',
  async run({ driver, profile, shot }) {
    const folder = seedFolder(profile);
    const file = path.join(folder, 'Tasks', 'active', 'water-the-plants.md');
    const trash = path.join(folder, '.quillmark', 'trash');
    const app = await driver.open(profile);
    try {
      await markTourDone(app);
      await waitFor(async () => (await rowTitle(app)) === 'Water the plants', 'the seeded task');
      await app.eval(
        `const row = document.querySelector(arguments[0]);
         const box = row.getBoundingClientRect();
         row.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true,
           clientX: box.left + 20, clientY: box.top + 10 }));`,
        ROW,
      );
      await clickLabelled(app, '//*[@role="menu"]', 'Delete');
      // Deleting asks first by default.
      await clickLabelled(app, '//*[@role="dialog"]', 'Delete');
      await waitFor(async () => (await rowTitle(app)) === null, 'the row to leave the board');
      await waitFor(() => !existsSync(file), 'the task file to leave the task folder');
      assert(existsSync(trash) && readdirSync(trash).length > 0, 'the trash holds the task');

      await app.driver.findElement(By.id('settingsBtn')).click();
      await clickTab(app, 'Task folder');
      await clickLabelled(app, '//*[@role="dialog"]', 'Open trash');
      await clickLabelled(app, '//*[@role="dialog"]', 'Restore Water the plants');
      const restored = await waitFor(
        () =>
          readdirSync(path.dirname(file))
            .filter((name) => name.endsWith('.md'))
            .map((name) => path.join(path.dirname(file), name))
            .find((name) => readFileSync(name, 'utf8').includes('title: Water the plants')),
        'the task file to come back',
      );
      await waitFor(
        async () => (await rowTitle(app)) === 'Water the plants',
        'the restored task on the board',
      );
      assert(readFileSync(restored, 'utf8').includes(`id: ${TASK_ID}`), 'restored content');
      await shot();
    } finally {
      await app.close();
    }
  },
};

// Past a size, an answer waits in the program for one fetch of its bytes by the page.
const largeAnswer = {
  name: 'store: a folder too large for one message arrives as bytes fetched once',
  async run({ driver, profile }) {
    const folder = seedFolder(profile);
    const seeded = readFileSync(
      path.join(folder, 'Tasks', 'active', 'water-the-plants.md'),
      'utf8',
    );
    const notes = 'Notes about this task. '.repeat(40);
    for (let i = 0; i < 400; i += 1) {
      const id = `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`;
      writeFileSync(
        path.join(folder, 'Tasks', 'active', `task-${i}.md`),
        seeded.replace(TASK_ID, id).replaceAll('Water the plants', `Task ${i}`) + notes,
      );
    }
    const app = await driver.open(profile);
    try {
      await waitFor(
        async () =>
          (await app.eval(
            'return document.querySelector(\'[data-quadrant="2"] .task-count\')?.textContent',
          )) === '401',
        'the 401 tasks on the board',
      );
      const answer = await app.driver.executeAsyncScript(
        `const done = arguments[arguments.length - 1];
         (async () => {
           const ipc = window.webkit.messageHandlers.ipc;
           const reply = await ipc.postMessage(JSON.stringify({
             kind: 'invoke', cmd: 'vault_read_markdown_files', args: { rootPath: arguments[0] } }));
           const fetched = async (address) => {
             try { return (await fetch(address)).ok ? 'ok' : 'refused'; } catch { return 'refused'; }
           };
           const first = await fetch(reply[0]).then((response) => response.json());
           return { address: reply[0], files: first.files.length,
                    again: await fetched(reply[0]),
                    unknown: await fetched('app://main/answers/' + '0'.repeat(32)) };
         })().then(done, (error) => done(String(error)));`,
        folder,
      );
      assert(
        /^app:\/\/main\/answers\/[0-9a-f]{32}$/.test(answer.address),
        `address ${answer.address}`,
      );
      assertEqual(answer.files, 401, 'files in the fetched answer');
      assertEqual(
        [answer.again, answer.unknown],
        ['refused', 'refused'],
        'second and unknown fetches',
      );
    } finally {
      await app.close();
    }
  },
};

export const storeScenarios = [outsideEdit, trashRestore, largeAnswer];
