// The hosted account pieces on the real program: a build without the hosted configuration
// shows the not-configured state (the tour's Pro finish, the Account tab) with nothing to
// fill in; a test build with the loopback configuration offers sign-up and sign-in.
// Screenshots of the panels in both themes.
import { startFakes } from '../aiPeers.js';
import { accountFlow } from './accountFlow.js';
import { clickButton, dialogTitle, heading, openAccountTab, useSettings } from '../accountSteps.js';
import { assert, assertEqual, pageShot, sleep, text, waitFor } from '../harness.js';

// The welcome tour's Pro finish up to the account dialog, which has nothing to fill in.
async function proFromTour(app) {
  await waitFor(
    async () => (await dialogTitle(app)) === 'Welcome to Quillmark AI',
    'the welcome tour',
  );
  // A first run has made no folder yet: the tour's default folder is the one used.
  await waitFor(
    () =>
      app.eval(
        'return !!document.querySelector(".welcome-storage-path, .welcome-storage.is-needed")',
      ),
    'the folder block',
  );
  if (await app.eval('return !!document.querySelector(".welcome-storage.is-needed")')) {
    await clickButton(app, 'Use default folder');
  }
  await waitFor(() => text(app, '.welcome-storage-path'), 'the open task folder');
  await clickButton(app, 'Next');
  await clickButton(app, 'Continue without adding');
  await clickButton(app, 'Quillmark Pro');
  await clickButton(app, 'Set Up Pro');
  await waitFor(async () => (await dialogTitle(app)) === 'Quillmark Pro', 'the account dialog');
  assertEqual(await heading(app), 'Pro is not available in this build', 'the panel');
  assertEqual(
    await app.eval('return document.querySelectorAll("[role=dialog] input").length'),
    0,
    'no fields to fill in',
  );
  await sleep(300);
}

const notConfigured = {
  name: 'account: a build without the hosted service shows the not-configured state',
  async run({ driver, profile, shot }) {
    const app = await driver.open(profile);
    try {
      await proFromTour(app);
      await pageShot(app, 'account-not-configured-dark');
      await clickButton(app, 'Close');
      await waitFor(async () => (await dialogTitle(app)) === null, 'the dialog to close');

      const status = await app.invoke('ai_pro_account_status');
      assertEqual(status.ok?.configured, false, 'the status says not configured');
      assertEqual(status.ok?.signedIn, false, 'nobody signed in');

      await useSettings(app, { theme: 'light' });
      await openAccountTab(app);
      assert(
        (await text(app, '.settings-tabpanel')).includes('Pro is not available in this build.'),
        'the tab says Pro is missing',
      );
      await pageShot(app, 'account-tab-not-configured-light');

      // The other theme of each: the tour's Pro finish in light, the tab in dark.
      await useSettings(app, { theme: 'light', onboardingCompleted: false });
      await proFromTour(app);
      await pageShot(app, 'account-not-configured-light');
      await useSettings(app, { theme: 'dark' });
      await openAccountTab(app);
      await pageShot(app, 'account-tab-not-configured-dark');
      await shot();
    } finally {
      await app.close();
    }
  },
};

const signUpForm = {
  name: 'account: a test build with the hosted service offers sign-up from the Account tab',
  async run({ driver, profile, shot }) {
    const fakes = await startFakes(profile);
    const app = await driver.open(profile, ['--test-endpoints', fakes.endpoints]);
    try {
      for (const theme of ['dark', 'light']) {
        await useSettings(app, { theme });
        await openAccountTab(app);
        await pageShot(app, `account-tab-signed-out-${theme}`);
        await clickButton(app, 'Set Up Pro');
        await waitFor(async () => (await heading(app)) === 'Create your Pro account', 'sign-up');
        await sleep(300);
        await pageShot(app, `account-sign-up-${theme}`);
        await clickButton(app, 'Create Account');
        await waitFor(() => text(app, '.account-problem'), 'the field problems');
        assertEqual(await text(app, '.account-problem'), 'Enter your email address.', 'problem');
        await clickButton(app, 'Sign in');
        await waitFor(async () => (await heading(app)) === 'Sign in to Pro', 'sign-in');
        await sleep(300);
        await pageShot(app, `account-sign-in-${theme}`);
        await clickButton(app, 'Close Quillmark Pro');
        await waitFor(async () => (await dialogTitle(app)) === 'Settings', 'back to the settings');
        assertEqual(
          await text(app, '.settings-dialog [role=tab][aria-selected=true]'),
          'Account',
          'the Account tab again',
        );
      }
      await shot();
    } finally {
      await app.close();
      await fakes.stop();
    }
  },
};

export const accountScenarios = [notConfigured, signUpForm, accountFlow];
