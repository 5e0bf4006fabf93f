// The hosted account pieces on the real program: a build without the hosted configuration
// neither offers Pro (the tour, the AI tab) nor keeps a stored Pro choice, and its Account
// tab says so; a test build with the loopback configuration offers sign-up and sign-in.
// Screenshots of the panels in both themes.
import { startFakes } from '../aiPeers.js';
import { accountFlow } from './accountFlow.js';
import { clickButton, dialogTitle, heading, openAccountTab, useSettings } from '../accountSteps.js';
import { assert, assertEqual, pageShot, settledShot, text, waitFor } from '../harness.js';

// The welcome tour's AI step in a build without the hosted service: Pro is not offered, and
// finishing with "Not now" leaves no AI chosen.
async function tourWithoutPro(app, theme) {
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
  await waitFor(
    () => app.eval('return !!document.querySelector(".welcome-choice-grid")'),
    'AI step',
  );
  assertEqual(
    await app.eval(
      'return [...document.querySelectorAll(".welcome-choice-grid [role=radio] h3")].map((e) => e.textContent)',
    ),
    ['Your own API key', 'Local AI', 'Not now'],
    'the AI choices of the tour',
  );
  await settledShot(app, `welcome-without-pro-${theme}`);
  await clickButton(app, 'Not now');
  await clickButton(app, 'Start');
  await waitFor(async () => (await dialogTitle(app)) === null, 'the tour to close');
  assertEqual(await storedProvider(app), 'none', 'the AI setting after the tour');
}

const storedProvider = (app) =>
  app.eval(
    'return JSON.parse(localStorage.getItem("quillmark-ai-next.appSettings") ?? "{}").aiProvider',
  );

const notConfigured = {
  name: 'account: a build without the hosted service neither offers Pro nor stays on it',
  async run({ driver, profile, shot }) {
    const app = await driver.open(profile);
    try {
      await tourWithoutPro(app, 'dark');
      const status = await app.invoke('ai_pro_account_status');
      assertEqual(status.ok?.configured, false, 'the status says not configured');
      assertEqual(status.ok?.signedIn, false, 'nobody signed in');

      // A Pro choice stored earlier falls back to no AI once the page knows Pro is missing.
      await useSettings(app, { theme: 'light', aiProvider: 'pro' });
      await waitFor(async () => (await storedProvider(app)) === 'none', 'the Pro setting to go');
      await app.eval('document.getElementById("aiToggleBtn").click()');
      await waitFor(
        async () => (await text(app, '.ai-sidebar.is-open'))?.includes('No AI set up'),
        'the sidebar without Pro',
      );
      await app.eval('document.getElementById("aiToggleBtn").click()');

      await openAccountTab(app);
      assert(
        (await text(app, '.settings-tabpanel')).includes(
          'Pro is not available in this version of Quillmark AI.',
        ),
        'the tab says Pro is missing',
      );
      await pageShot(app, 'account-tab-not-configured-light');
      await clickButton(app, 'AI');
      await clickButton(app, 'Sort tasks with');
      assertEqual(
        await app.eval(
          'return [...document.querySelectorAll("[role=option]")].map((e) => e.textContent.trim())',
        ),
        ['No AI', 'Your own API key', 'Local AI (LM Studio)'],
        'the AI types offered',
      );

      // The other theme of each: the tour in light, the tab in dark.
      await useSettings(app, { theme: 'light', onboardingCompleted: false });
      await tourWithoutPro(app, 'light');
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
        await settledShot(app, `account-sign-up-${theme}`);
        await clickButton(app, 'Create Account');
        await waitFor(() => text(app, '.account-problem'), 'the field problems');
        assertEqual(await text(app, '.account-problem'), 'Enter your email address.', 'problem');
        await clickButton(app, 'Sign in');
        await waitFor(async () => (await heading(app)) === 'Sign in to Pro', 'sign-in');
        await settledShot(app, `account-sign-in-${theme}`);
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
