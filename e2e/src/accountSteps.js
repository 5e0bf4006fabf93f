// Steps the account scenarios share: the settings the page starts with, the Account tab,
// the dialog's buttons and headings.
import { settled, text, waitFor } from './harness.js';

const SETTINGS = 'quillmark-ai-next.appSettings';
export const dialogTitle = (app) => text(app, '[role=dialog] h2');
export const heading = (app) => text(app, '[role=dialog] .account-heading h3');

// Clicks the enabled button, tab or choice with this name (aria-label, else its text).
export const clickButton = (app, name) =>
  waitFor(
    () =>
      app.eval(
        `const name = arguments[0];
         const named = (e) => {
           const by = e.getAttribute('aria-labelledby');
           if (by) return document.getElementById(by)?.textContent.trim();
           return e.getAttribute('aria-label') || e.textContent.trim();
         };
         const all = [...document.querySelectorAll('[role=dialog] button, [role=dialog] [role=tab], [role=dialog] [role=radio]')];
         const b = all.find((e) => named(e) === name);
         if (!b || b.disabled) return false;
         b.click();
         return true;`,
        name,
      ),
    `the button "${name}"`,
  );

export async function useSettings(app, patch) {
  await app.reload(`localStorage.setItem(arguments[0], JSON.stringify(arguments[1]))`, SETTINGS, {
    onboardingCompleted: true,
    onboardingVersion: 1,
    aiIntroSeen: true,
    ...patch,
  });
  await settled(app);
}

export async function openAccountTab(app) {
  await app.eval('document.getElementById("settingsBtn").click()');
  await waitFor(async () => (await dialogTitle(app)) === 'Settings', 'the settings dialog');
  await clickButton(app, 'Account');
  await waitFor(() => text(app, '.settings-tabpanel .settings-card'), 'the Account tab');
  await settled(app);
}
