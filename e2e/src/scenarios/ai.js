// The AI capture flow on the real program (test build): a key saved in Settings → AI into
// gnome-keyring, two lines sorted in the sidebar through a loopback cloud provider, reviewed
// and added as task files; Local AI's setup checks against the fake `lms` and a loopback
// server. Screenshots of the sidebar, the review dialog and the AI tab in both themes.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { Key } from 'selenium-webdriver';
import { startFakes, startKeyring } from '../aiPeers.js';
import {
  assert,
  assertEqual,
  mainWindowId,
  pageShot,
  settled,
  text,
  waitFor,
  xdotool,
} from '../harness.js';

const KEY = 'AIza' + 'e2eKeyForTheLoopbackFake'.padEnd(31, 'k') + 'Zq9';
const SETTINGS = 'quillmark-ai-next.appSettings';
const ANSWER = JSON.stringify({
  items: [
    {
      sourceId: 1,
      sourceText: 'Pay rent tomorrow',
      title: 'Pay rent',
      quadrant: 1,
      confidence: 0.9,
      reason: 'Due tomorrow.',
    },
    {
      sourceId: 2,
      sourceText: 'Call mom',
      title: 'Call mom',
      quadrant: 2,
      confidence: 0.8,
      reason: 'Matters, no date.',
    },
  ],
});

const dialogTitle = (app) => text(app, '[role=dialog] h2');

// Clicks the enabled button with this name (aria-label, else text) inside `scope`.
export const clickButton = (app, name, scope = '[role=dialog]') =>
  waitFor(
    () =>
      app.eval(
        `const [name, scope] = arguments;
         const buttons = [...document.querySelectorAll(scope + ' button, ' + scope + ' [role=tab]')];
         const b = buttons.find((e) => (e.getAttribute('aria-label') || e.textContent.trim()) === name);
         if (!b || b.disabled) return false;
         b.click();
         return true;`,
        name,
        scope,
      ),
    `the button "${name}"`,
  );

export async function useSettings(app, patch) {
  await app.reload(
    `const stored = JSON.parse(localStorage.getItem(arguments[0]) ?? '{}');
     localStorage.setItem(arguments[0], JSON.stringify({ ...stored, ...arguments[1] }))`,
    SETTINGS,
    { onboardingCompleted: true, onboardingVersion: 1, aiIntroSeen: true, ...patch },
  );
  await settled(app);
}

export async function openAiTab(app) {
  await app.eval('document.getElementById("settingsBtn").click()');
  await waitFor(async () => (await dialogTitle(app)) === 'Settings', 'the settings dialog');
  await clickButton(app, 'AI');
  await waitFor(
    async () => (await text(app, '.settings-tabpanel'))?.includes('Test AI'),
    'the AI tab',
  );
}

async function closeDialog(app) {
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(async () => (await dialogTitle(app)) === null, 'the dialog to close');
}

export async function openSidebarWith(app, lines) {
  const open = await app.eval('return !!document.querySelector(".ai-sidebar.is-open")');
  if (!open) await app.eval('document.getElementById("aiToggleBtn").click()');
  const capture = await waitFor(
    () => app.driver.findElement({ css: '.ai-sidebar.is-open #aiCaptureInput' }),
    'the sidebar capture',
  );
  // The sidebar slides in; typing before it settles misses the field.
  await waitFor(
    () => app.eval('return document.getAnimations().every((a) => a.playState !== "running")'),
    'the sidebar to settle',
  );
  // The slide may not have begun at the first look; the field takes keys once it is in place.
  await waitFor(async () => {
    await capture.clear();
    return true;
  }, 'the capture to take keys');
  await capture.sendKeys(lines.join(Key.ENTER));
  await waitFor(
    () => app.eval('return !document.querySelector(".ai-classify").disabled'),
    'the sort button',
  );
}

// The page as drawn once its transitions end (the driver's picture may trail the page).
async function settledShot(app, name) {
  await settled(app);
  await pageShot(app, name);
}

// The contrast ratio of a button's text against its fill while the pointer rests on it: the
// fill is laid over what is behind it and the button's brightness filter applied.
async function hoverContrast(app, selector) {
  // The real pointer (the driver's pointer moves leave :hover unset in this engine).
  const id = await mainWindowId();
  const [x, y] = await app.eval(
    `const r = document.querySelector(arguments[0]).getBoundingClientRect();
     return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)];`,
    selector,
  );
  await xdotool('mousemove', '--window', id, String(x), String(y));
  await waitFor(
    () => app.eval('return document.querySelector(arguments[0]).matches(":hover")', selector),
    `the pointer on ${selector}`,
  );
  await settled(app);
  return app.eval(
    `const el = document.querySelector(arguments[0]);
     const rgba = (text) => {
       const [r, g, b, a = 1] = text.match(/[\\d.]+/g).map(Number);
       return { r, g, b, a };
     };
     const over = (top, below) => ({
       r: top.r * top.a + below.r * (1 - top.a),
       g: top.g * top.a + below.g * (1 - top.a),
       b: top.b * top.a + below.b * (1 - top.a),
       a: 1,
     });
     let fill = { r: 255, g: 255, b: 255, a: 1 };
     const layers = [];
     for (let e = el; e; e = e.parentElement) layers.push(rgba(getComputedStyle(e).backgroundColor));
     for (const layer of layers.reverse()) fill = over(layer, fill);
     const brightness = /brightness\\(([\\d.]+)\\)/.exec(getComputedStyle(el).filter);
     const k = brightness ? Number(brightness[1]) : 1;
     const lit = { r: Math.min(255, fill.r * k), g: Math.min(255, fill.g * k), b: Math.min(255, fill.b * k) };
     const ink = over(rgba(getComputedStyle(el).color), lit);
     const lum = ({ r, g, b }) => {
       const c = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
       return 0.2126 * c(r) + 0.7152 * c(g) + 0.0722 * c(b);
     };
     const [hi, lo] = [lum(ink), lum(lit)].sort((x, y) => y - x);
     return (hi + 0.05) / (lo + 0.05);`,
    selector,
  );
}

const localDay = (offset) => {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  const pad = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
};

export function taskFields(active) {
  if (!existsSync(active)) return [];
  return readdirSync(active)
    .filter((name) => name.endsWith('.md'))
    .map((name) => {
      const body = readFileSync(path.join(active, name), 'utf8');
      const field = (key) => new RegExp(`^${key}: (.*)$`, 'm').exec(body)?.[1] ?? null;
      return { title: field('title'), quadrant: field('quadrant'), due: field('due') };
    })
    .sort((a, b) => a.title.localeCompare(b.title));
}

const captureFlow = {
  name: 'ai capture: a saved key sorts two lines, the review adds two task files',
  async run({ driver, profile, shot }) {
    const stopKeyring = await startKeyring(profile);
    const fakes = await startFakes(profile, { keys: { gemini: KEY }, answer: ANSWER });
    const app = await driver.open(profile, ['--test-endpoints', fakes.endpoints]);
    try {
      await useSettings(app, { theme: 'light', aiProvider: 'gemini' });
      await openAiTab(app);
      const field = await app.driver.findElement({ css: '#aiProviderKey' });
      await field.sendKeys(KEY);
      await waitFor(() => text(app, '.ai-key-check.is-success'), 'the key format check');
      await clickButton(app, 'Save key');
      await waitFor(
        () =>
          app.eval(
            `const b = [...document.querySelectorAll('.ai-key-actions button')].find((e) => e.textContent.trim() === 'Delete key');
             return b && !b.disabled;`,
          ),
        'the saved key',
      );
      await settledShot(app, 'ai-settings-light');
      await closeDialog(app);

      await openSidebarWith(app, ['Pay rent tomorrow', 'Call mom']);
      const contrast = await hoverContrast(app, '.ai-classify');
      assert(contrast >= 4.5, `the hovered sort button's text contrast is ${contrast.toFixed(2)}`);
      await settledShot(app, 'ai-sidebar-light');
      await app.eval('document.querySelector(".ai-classify").click()');
      await waitFor(
        async () => (await dialogTitle(app)) === 'Review AI Tasks',
        'the review dialog',
      );
      assertEqual(await text(app, '.ai-review-count'), '2 tasks drafted', 'drafted count');
      assertEqual(
        await app.eval(
          'return [...document.querySelectorAll(".ai-review-schedule input[type=time]")].map((e) => e.value)',
        ),
        ['', ''],
        'the drafts without a time',
      );
      await settledShot(app, 'ai-review-light');
      await clickButton(app, 'Add 2 tasks');

      const active = profile.file('home', 'Documents', 'Quillmark AI', 'Tasks', 'active');
      const tomorrow = localDay(1);
      await waitFor(() => taskFields(active).length === 2, 'two task files');
      assertEqual(
        taskFields(active),
        [
          { title: 'Call mom', quadrant: '2', due: 'null' },
          { title: 'Pay rent', quadrant: '1', due: tomorrow },
        ],
        'the added tasks',
      );
      const requests = readFileSync(path.join(fakes.dir, 'cloud-requests.jsonl'), 'utf8')
        .split('\n')
        .filter(Boolean);
      assertEqual(requests.length, 1, 'requests that reached the provider');
      const log = profile.file('data', 'raz.adedidirazo.ziro', 'logs', 'app.log');
      assert(!existsSync(log) || !readFileSync(log, 'utf8').includes(KEY), 'the key in app.log');

      // The same places in the dark theme.
      await useSettings(app, { theme: 'dark' });
      await openSidebarWith(app, ['Pay rent tomorrow', 'Call mom']);
      const darkContrast = await hoverContrast(app, '.ai-classify');
      assert(
        darkContrast >= 4.5,
        `the dark hovered sort button's contrast is ${darkContrast.toFixed(2)}`,
      );
      await settledShot(app, 'ai-sidebar-dark');
      await app.eval('document.querySelector(".ai-classify").click()');
      await waitFor(
        async () => (await dialogTitle(app)) === 'Review AI Tasks',
        'the review dialog',
      );
      await settledShot(app, 'ai-review-dark');
      await clickButton(app, 'Cancel');
      await waitFor(async () => (await dialogTitle(app)) === null, 'the review to close');
      await openAiTab(app);
      await settledShot(app, 'ai-settings-dark');
      await shot();
    } finally {
      await app.close();
      await fakes.stop();
      await stopKeyring();
    }
  },
};

const stepStates = (app) =>
  app.eval(
    `return [...document.querySelectorAll('.ai-setup-step')].map((e) =>
       [...e.classList].find((c) => c.startsWith('is-')).slice(3))`,
  );

const localSetupChecks = {
  name: 'ai local setup: Test AI walks the checks with the fake lms and a loopback server',
  async run({ driver, profile, shot }) {
    const lms = profile.file('home', '.lmstudio', 'bin', 'lms');
    const stopKeyring = await startKeyring(profile);
    // LM Studio's own port: only there does Local AI manage the runtime through `lms`.
    const fakes = await startFakes(profile, { answer: ANSWER, lms, localPort: 1234 });
    const app = await driver.open(profile, ['--test-endpoints', fakes.endpoints]);
    try {
      // A model that LM Studio does not have: the first two checks pass, the model fails.
      await useSettings(app, {
        theme: 'light',
        aiProvider: 'local',
        localModel: 'qwen/qwen3.5-9b',
        localBaseUrl: fakes.localBaseUrl,
        localRuntimeMode: 'lmstudio',
      });
      await openAiTab(app);
      await clickButton(app, 'Test AI');
      await waitFor(
        async () => {
          if ((await stepStates(app)).length === 3) return true;
          throw new Error(
            await text(
              app,
              '.settings-tabpanel .settings-row-description, .settings-tabpanel [aria-live]',
            ),
          );
        },
        'the setup checks',
        30000,
      );
      assertEqual(await stepStates(app), ['ok', 'ok', 'failed'], 'the check states');
      await app.eval(
        'document.querySelector(".ai-setup-check").closest(".settings-block").previousElementSibling.scrollIntoView()',
      );
      await settledShot(app, 'ai-local-checks-light');

      // The installed model: the checks pass and the connection answers.
      await app.eval(
        `[...document.querySelectorAll('.ai-model-suggestions button')]
           .find((b) => b.querySelector('code').textContent === arguments[0]).click()`,
        fakes.localModel,
      );
      await clickButton(app, 'Check again');
      await waitFor(
        async () =>
          (await app.eval('return document.querySelectorAll(".ai-setup-step").length')) === 0,
        'the checks to pass',
      );
      assert(
        (await text(app, '.settings-tabpanel'))?.includes(fakes.localModel),
        'the answered model shown',
      );
      const runs = readFileSync(path.join(fakes.dir, 'lms-state', 'runs.log'), 'utf8');
      assert(runs.includes('[server][start]'), `lms runs: ${runs}`);
      await shot();
    } finally {
      await app.close();
      await fakes.stop();
      await stopKeyring();
    }
  },
};

export const aiScenarios = [captureFlow, localSetupChecks];
