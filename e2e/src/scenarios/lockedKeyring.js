// A keyring that is locked when the program starts (as after a login that did not unlock it):
// nothing asks for its password by itself, the board works and the AI sidebar tells that the
// keyring is locked. Saving a key is what asks, once; the password typed into the prompt
// unlocks the keyring and the key is saved.
import { execFile } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { promisify } from 'node:util';
import { Key } from 'selenium-webdriver';
import { startLockedKeyring, watchPrompter } from '../aiPeers.js';
import { assertEqual, screenshot, settledShot, text, waitFor, xdotool } from '../harness.js';
import { clickButton, openAiTab, useSettings } from './ai.js';

const run = promisify(execFile);
const PASSWORD = 'keyringpassword';
const SAVED_KEY = 'AIza' + 'savedBeforeTheKeyringWasLocked'.padEnd(31, 's') + 'Lk1';
const NEW_KEY = 'AIza' + 'typedWhileTheKeyringIsLocked'.padEnd(31, 'n') + 'Nw2';
const PROMPT_TITLE = 'Unlock Login Keyring';

const SAVED_STATUS = 'Gemini key saved to the operating system credential store.';

const logHas = (profile, line) => {
  const log = profile.file('data', 'raz.adedidirazo.ziro', 'logs', 'app.log');
  return existsSync(log) && readFileSync(log, 'utf8').includes(line);
};

const promptWindow = () =>
  run('xdotool', ['search', '--onlyvisible', '--name', PROMPT_TITLE]).then(
    ({ stdout }) => stdout.trim().split('\n')[0] || null,
    () => null,
  );

// Types the password into the prompt and waits for the save. Keys that reach the prompt
// before its field takes them are lost: the keyring then asks again (a wrong password) or
// the prompt waits for its Return; either way the field is cleared and the password typed
// again, three times at most.
async function answerPrompt(app, prompter) {
  const status = () => text(app, '.settings-tabpanel [role=status]');
  let last = '';
  for (let attempt = 1; attempt <= 3; attempt++) {
    const prompt = await waitFor(promptWindow, 'the keyring password prompt');
    const asked = prompter.prompts();
    await xdotool('windowfocus', '--sync', prompt);
    await xdotool('key', 'ctrl+a', 'BackSpace');
    await xdotool('type', '--delay', '20', PASSWORD);
    if (attempt === 1) await screenshot('locked-keyring-prompt');
    await xdotool('key', 'Return');
    const outcome = await waitFor(
      async () =>
        ((await status()) === SAVED_STATUS && 'saved') ||
        (prompter.prompts() > asked && 'asked again'),
      'the save or a new prompt',
      attempt < 3 ? 10000 : 30000,
    ).catch((error) => error.message);
    if (outcome === 'saved') return;
    last = outcome;
  }
  throw new Error(`status "${await status()}", prompt ${await promptWindow()}: ${last}`);
}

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
      // The page's reads are done once the sidebar tells the lock; the start-up revocation
      // retry runs on its own, and a test build logs its end.
      await waitFor(
        () => logHas(profile, 'Start-up revocation retry finished'),
        'the start-up revocation retry to end',
      );
      await prompter.caughtUp();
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
      await answerPrompt(app, prompter);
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
