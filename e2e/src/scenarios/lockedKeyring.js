// A keyring that is locked when the program starts (as after a login that did not unlock it):
// nothing asks for its password by itself, the board works and the AI sidebar tells that the
// keyring is locked. Saving a key is what asks, once; the password typed into the prompt
// unlocks the keyring and the key is saved.
import { execFile } from 'node:child_process';
import { promisify } from 'node:util';
import { Key } from 'selenium-webdriver';
import { startLockedKeyring, watchPrompter } from '../aiPeers.js';
import { assertEqual, screenshot, settledShot, sleep, text, waitFor, xdotool } from '../harness.js';
import { clickButton, openAiTab, useSettings } from './ai.js';

const run = promisify(execFile);
const PASSWORD = 'keyringpassword';
const SAVED_KEY = 'AIza' + 'savedBeforeTheKeyringWasLocked'.padEnd(31, 's') + 'Lk1';
const NEW_KEY = 'AIza' + 'typedWhileTheKeyringIsLocked'.padEnd(31, 'n') + 'Nw2';
const PROMPT_TITLE = 'Unlock Login Keyring';

const promptWindow = () =>
  run('xdotool', ['search', '--onlyvisible', '--name', PROMPT_TITLE]).then(
    ({ stdout }) => stdout.trim().split('\n')[0] || null,
    () => null,
  );

const lockedKeyringAtStart = {
  name: 'locked keyring: no prompt at start, the sidebar tells it, saving unlocks once',
  async run({ driver, profile, shot }) {
    const stopKeyring = await startLockedKeyring(profile, PASSWORD, {
      api_key_gemini: SAVED_KEY,
    });
    const prompter = await watchPrompter(profile);
    const app = await driver.open(profile);
    try {
      await useSettings(app, { theme: 'light', aiProvider: 'gemini' });
      // The board is there and takes a task while the keyring stays locked.
      await waitFor(
        () => app.eval('return document.querySelectorAll("[data-quadrant]").length === 4'),
        'the four quadrants',
      );
      await app.eval('document.getElementById("aiToggleBtn").click()');
      await waitFor(
        async () =>
          (await text(app, '.ai-sidebar.is-open .ai-mode-card')) ===
          'Gemini modeYour keyring is locked. It asks for its password when you sort.',
        'the sidebar to tell the locked keyring',
      );
      await settledShot(app, 'locked-keyring-sidebar');
      // Start-up reads are done by now; give a late one a moment to show up.
      await sleep(1000);
      assertEqual(prompter.calls(), 0, 'calls to the password prompter before any action');
      assertEqual(await promptWindow(), null, 'a prompt window before any action');

      // Saving a key is the person's own action: the keyring asks for its password once.
      await openAiTab(app);
      await waitFor(
        async () => (await text(app, '.ai-saved-keys'))?.includes('Saved (keyring locked)'),
        'the saved key shown as locked',
      );
      const field = await app.driver.findElement({ css: '#aiProviderKey' });
      await field.sendKeys(NEW_KEY);
      await clickButton(app, 'Save key');
      const prompt = await waitFor(promptWindow, 'the keyring password prompt');
      // The prompt maps before its field takes keys.
      await sleep(1000);
      await xdotool('windowfocus', '--sync', prompt);
      await xdotool('type', '--delay', '20', PASSWORD);
      await screenshot('locked-keyring-prompt');
      await xdotool('key', 'Return');
      await waitFor(async () => {
        const status = await text(app, '.settings-tabpanel [role=status]');
        if (status === 'Gemini key saved to the operating system credential store.') return true;
        throw new Error(`status "${status}", prompt ${await promptWindow()}`);
      }, 'the key saved after the unlock');
      await waitFor(
        async () =>
          (await text(app, '.ai-saved-keys'))?.includes(
            `Saved (${NEW_KEY.slice(0, 4)}...${NEW_KEY.slice(-4)})`,
          ),
        'the new key shown masked',
      );
      assertEqual(
        (
          await run(
            'secret-tool',
            ['lookup', 'service', 'ZizeduvodOZ', 'account', 'api_key_gemini'],
            {
              env: profile.env,
            },
          )
        ).stdout,
        NEW_KEY,
        'the key in the keyring',
      );
      assertEqual(prompter.calls() > 0, true, 'the save asked the prompter');
      assertEqual(await promptWindow(), null, 'a prompt window after the unlock');
      await settledShot(app, 'locked-keyring-saved');
      await app.driver.actions().sendKeys(Key.ESCAPE).perform();
      await shot();
    } finally {
      prompter.stop();
      await app.close();
      await stopKeyring();
    }
  },
};

export const lockedKeyringScenarios = [lockedKeyringAtStart];
