// Error capture: a failing component shows the recovery screen and reaches the log.
import { existsSync, readFileSync } from 'node:fs';
import { assert, assertEqual, settledShot, waitFor } from '../harness.js';

const logFile = (profile) => profile.file('data', 'raz.adedidirazo.ziro', 'logs', 'app.log');

const crashScreen = {
  name: 'a component that throws shows the crash screen and logs a RENDERER line',
  async run({ driver, profile, shot }) {
    const app = await driver.open(profile);
    try {
      await waitFor(
        () => app.eval('return document.getElementById("root").childElementCount > 0'),
        'the page to render',
      );
      assertEqual(await app.eval('return navigator.webdriver'), true, 'navigator.webdriver');
      await app.eval(
        `window.dispatchEvent(new CustomEvent('quillmark-automation-crash',
           { detail: 'Render failed reading /home/pat/Quillmark AI/Tasks/active/buy milk.md' }));`,
      );
      const heading = await waitFor(
        () =>
          app.eval(
            'const h = document.querySelector(".crash-surface h1"); return h && h.textContent',
          ),
        'the crash screen',
      );
      assertEqual(heading, 'Something broke in the interface', 'crash screen title');
      const shown = await app.eval(
        'return document.querySelector(".crash-facts dd:last-of-type").textContent',
      );
      assert(shown.includes('/home/pat/'), `the screen shows the message as it was: ${shown}`);

      const line = await waitFor(() => {
        if (!existsSync(logFile(profile))) return false;
        return readFileSync(logFile(profile), 'utf8')
          .split('\n')
          .find((entry) => / RENDERER Quillmark AI error report/.test(entry));
      }, 'a RENDERER line in app.log');
      assert(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ RENDERER /.test(line), `log line form: ${line}`);
      assert(
        line.includes('Error: Error: Render failed reading <path>'),
        `scrubbed report: ${line}`,
      );
      assert(
        !line.includes('/home/pat') && !line.includes('buy milk'),
        `no path in the log: ${line}`,
      );

      const stored = JSON.parse(
        await app.eval('return localStorage.getItem("quillmark-ai-next.lastCrash")'),
      );
      assertEqual(
        [stored.source, stored.message],
        ['interface', 'Render failed reading <path>'],
        'stored crash record',
      );
      // The page as the web view drew it, and the screen once the window has caught up.
      await settledShot(app, 'crash-screen-page');
      await shot();

      // The recovery screen's reload brings the interface back.
      await app.eval('document.querySelector(".crash-button.is-primary").click()');
      await waitFor(
        () =>
          app.eval(
            'return document.readyState === "complete" && !document.querySelector(".crash-surface") && document.getElementById("root").childElementCount > 0',
          ),
        'the interface after reload',
      );
    } finally {
      await app.close();
    }
  },
};

export const errorScenarios = [crashScreen];
