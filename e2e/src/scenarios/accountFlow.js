// The hosted account end to end on the real program (test build) with the loopback auth
// service, account functions and gateway, and gnome-keyring as the credential store: sign up,
// confirm with the e-mailed code, sort a capture through the hosted provider, be signed out
// from elsewhere, reset the password, sign out (the device revoked at the service), and sign
// in with Apple through a test browser. Screenshots of every panel in both themes.
import { existsSync, readFileSync } from 'node:fs';
import { Key } from 'selenium-webdriver';
import { startFakes, startKeyring } from '../aiPeers.js';
import { clickButton, dialogTitle, heading, openAccountTab, useSettings } from '../accountSteps.js';
import { assert, assertEqual, pageShot, settled, text, waitFor } from '../harness.js';
import { installTestBrowser } from '../testBrowser.js';
import { openSidebarWith, taskFields } from './ai.js';

const PASSWORD = 'correct-horse-7';
const NEW_PASSWORD = 'battery-staple-9';
const APPLE_EMAIL = 'x7k2q@privaterelay.appleid.com';

const notice = (app) => text(app, '[role=dialog] .account-notice');
const tabText = (app) => text(app, '.settings-tabpanel');

async function shotAs(app, name) {
  await settled(app);
  await pageShot(app, name);
}

// Replaces the text of the dialog field that matches `css`.
async function fill(app, css, value) {
  const field = await waitFor(
    () => app.driver.findElement({ css: `[role=dialog] ${css}` }),
    `the field ${css}`,
  );
  const old = await field.getAttribute('value');
  await field.sendKeys(Key.END, ...Array(old.length).fill(Key.BACK_SPACE), value);
}

async function untilHeading(app, title) {
  await waitFor(async () => {
    if ((await heading(app)) === title) return true;
    throw new Error(await text(app, '[role=dialog]'));
  }, `the panel "${title}"`);
}

async function untilTab(app, part) {
  await waitFor(async () => (await tabText(app))?.includes(part), `the Account tab: ${part}`);
}

// The fakes' own record, read over loopback.
async function peek(fakes, route, method = 'GET') {
  const reply = await fetch(fakes.peekUrl + route, { method });
  if (!reply.ok) throw new Error(`${route}: ${reply.status}`);
  const type = reply.headers.get('content-type') ?? '';
  return type.includes('json') ? reply.json() : reply.text();
}

const mailedCode = (fakes, email) =>
  waitFor(() => peek(fakes, `/mailed-code?email=${encodeURIComponent(email)}`), 'the code');

// The devices the service accepts: enrolled and not revoked.
async function liveDevices(fakes) {
  const { enrolled, revoked } = await peek(fakes, '/devices');
  return enrolled.filter((id) => !revoked.includes(id));
}

async function signUpWithCode(app, fakes, email, theme) {
  await clickButton(app, 'Set Up Pro');
  await untilHeading(app, 'Create your Pro account');
  await fill(app, 'input[type=email]', email);
  await fill(app, '.account-password input', PASSWORD);
  await clickButton(app, 'Create Account');
  await untilHeading(app, 'Confirm your email address');
  assert((await text(app, '[role=dialog] .dialog-subtitle')).includes(email), 'the address');
  await shotAs(app, `account-code-${theme}`);

  const code = await mailedCode(fakes, email);
  await fill(app, '.account-code input', '000000');
  await clickButton(app, 'Confirm');
  await waitFor(() => notice(app), 'the refused code');
  assertEqual(await heading(app), 'Confirm your email address', 'still the code panel');
  await shotAs(app, `account-code-error-${theme}`);

  await fill(app, '.account-code input', code);
  await clickButton(app, 'Confirm');
  await untilHeading(app, 'Pro is on');
  assert((await text(app, '[role=dialog]')).includes(`Signed in as ${email}.`), 'who');
  await shotAs(app, `account-signed-in-${theme}`);
  await clickButton(app, 'Done');
}

// Two capture lines sorted by the hosted gateway become two task files.
async function sortThroughPro(app, profile, fakes) {
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(async () => (await dialogTitle(app)) === null, 'the settings to close');
  await openSidebarWith(app, ['Water the plants', 'Call mom']);
  await app.eval('document.querySelector(".ai-classify").click()');
  await waitFor(async () => (await dialogTitle(app)) === 'Review AI Tasks', 'the review');
  await clickButton(app, 'Add 2 tasks');
  const active = profile.file('home', 'Documents', 'Quillmark AI', 'Tasks', 'active');
  await waitFor(() => taskFields(active).length === 2, 'two task files');
  assertEqual(
    taskFields(active),
    [
      { title: 'Call mom', quadrant: '2', due: 'null' },
      { title: 'Water the plants', quadrant: '2', due: 'null' },
    ],
    'the added tasks',
  );
  assertEqual((await peek(fakes, '/classifications')).accepted, 1, 'classifications accepted');
}

// The service drops this computer (a sign-out elsewhere); the password reset signs in again.
async function expireAndReset(app, fakes, email, theme) {
  const [device] = await liveDevices(fakes);
  await peek(fakes, `/revoke?credential=${device}`, 'POST');
  await clickButton(app, 'Refresh');
  await untilTab(app, 'This computer was signed out');
  await shotAs(app, `account-tab-expired-${theme}`);
  await clickButton(app, 'Sign In Again');
  await untilHeading(app, 'Sign in to Pro');
  assert((await text(app, '[role=dialog]')).includes('This computer was signed out'), 'warning');
  await shotAs(app, `account-expired-${theme}`);

  await fill(app, 'input[type=email]', email);
  await clickButton(app, 'Forgot password');
  await untilHeading(app, 'Choose a new password');
  await shotAs(app, `account-reset-${theme}`);
  await fill(app, '.account-code input', await mailedCode(fakes, email));
  await fill(app, '.account-password input', NEW_PASSWORD);
  await clickButton(app, 'Set Password');
  await untilHeading(app, 'Pro is on');
  await clickButton(app, 'Done');
  await untilTab(app, `Signed in as ${email}.`);
  const devices = await liveDevices(fakes);
  assertEqual(devices.length, 1, 'the devices after the reset');
  assert(devices[0] !== device, 'a new device key');
}

// Sign Out revokes this computer's credential at the service.
async function signOut(app, fakes) {
  const devices = await liveDevices(fakes);
  assertEqual(devices.length, 1, 'one signed-in computer');
  await clickButton(app, 'Sign Out');
  await untilTab(app, 'Signed out of Pro on this computer.');
  await untilTab(app, 'Set Up Pro');
  const { revoked } = await peek(fakes, '/devices');
  assert(revoked.includes(devices[0]), `the device revoked: ${JSON.stringify(revoked)}`);
}

async function appleInBrowser(app, browser, opened, theme) {
  await clickButton(app, 'Set Up Pro');
  await untilHeading(app, 'Create your Pro account');
  await clickButton(app, 'Continue with Apple');
  await waitFor(
    async () =>
      (await notice(app)) === 'Finish signing in with Apple in your browser, then come back.',
    'the Apple wait',
  );
  const url = await browser.next(opened);
  await shotAs(app, `account-apple-wait-${theme}`);
  const page = await fetch(url);
  assert(page.ok, `the callback page: ${page.status}`);
  await untilHeading(app, 'Pro is on');
  assert((await text(app, '[role=dialog]')).includes(APPLE_EMAIL), 'the relay address');
  assert((await text(app, '[role=dialog]')).includes('Apple hid your email'), 'relay warning');
  assertEqual(await notice(app), '', 'the wait notice after the sign-in');
  await shotAs(app, `account-signed-in-apple-${theme}`);
  await clickButton(app, 'Done');
  await untilTab(app, `Signed in as ${APPLE_EMAIL}.`);
}

export const accountFlow = {
  name: 'account: sign up with the code, sort through Pro, reset, sign out, Apple in the browser',
  async run({ driver, profile, shot }) {
    const stopKeyring = await startKeyring(profile);
    const fakes = await startFakes(profile);
    const browser = installTestBrowser(profile);
    const app = await driver.open(profile, ['--test-endpoints', fakes.endpoints]);
    try {
      for (const [pass, theme] of ['light', 'dark'].entries()) {
        const email = `e2e-${theme}@example.com`;
        await useSettings(app, { theme, aiProvider: 'pro' });
        await openAccountTab(app);
        await signUpWithCode(app, fakes, email, theme);
        await untilTab(app, `Signed in as ${email}.`);
        await untilTab(app, 'One signed-in computer. Pro allows three.');
        const status = await app.invoke('ai_pro_account_status');
        assertEqual(
          status.ok?.devices?.map((device) => device.credentialId),
          await liveDevices(fakes),
          'this computer listed as the enrolled device',
        );
        await shotAs(app, `account-tab-signed-in-${theme}`);
        if (pass === 0) {
          await sortThroughPro(app, profile, fakes);
          await openAccountTab(app);
        }
        await expireAndReset(app, fakes, email, theme);
        await signOut(app, fakes);
        await appleInBrowser(app, browser, pass, theme);
        await signOut(app, fakes);
      }
      const log = profile.file('data', 'raz.adedidirazo.ziro', 'logs', 'app.log');
      const logged = existsSync(log) ? readFileSync(log, 'utf8') : '';
      for (const secret of ['access-token-7f3a', PASSWORD, NEW_PASSWORD])
        assert(!logged.includes(secret), `a secret in app.log: ${secret}`);
      await shot();
    } finally {
      await app.close();
      await fakes.stop();
      await stopKeyring();
    }
  },
};
