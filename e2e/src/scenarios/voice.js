// Dictation on the real program (test build): the speech-model download (the tiny test model)
// from fake-endpoints' loopback model host with its progress in the AI sidebar, the model-needed text
// before it, a dictation from a fake microphone (a private PulseAudio server) into the
// capture, the Voice group of the AI tab and the model's removal. Screenshots in both themes.
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, statSync } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { Key } from 'selenium-webdriver';
import { startFakes } from '../aiPeers.js';
import {
  assert,
  assertEqual,
  mainWindowId,
  ROOT,
  settled,
  settledShot,
  text,
  waitFor,
  xdotool,
} from '../harness.js';

const run = promisify(execFile);
const FAKE_MIC = path.join(ROOT, 'e2e', 'tools', 'fake_mic.sh');
const SETTINGS = 'quillmark-ai-next.appSettings';
const MODEL_NEEDED =
  'Voice input needs a one-time 190 MB download of the speech model. It then runs on this computer, and your voice never leaves it.';

const voiceStatus = (app) => text(app, '.ai-sidebar .voice-status');

// Waits until the dictation status is `wanted` (a text, or a test of the text).
async function statusBecomes(app, wanted, timeoutMs = 10000) {
  const matches = typeof wanted === 'function' ? wanted : (status) => status === wanted;
  let last = null;
  await waitFor(
    async () => {
      last = await voiceStatus(app);
      return matches(last ?? '');
    },
    `the status ${wanted} (last status: ${JSON.stringify(last)})`,
    timeoutMs,
  ).catch((error) => {
    throw new Error(`${error.message}; last status: ${JSON.stringify(last)}`);
  });
}
const micLabel = (app) =>
  app.eval(
    'const b = document.querySelector(".voice-mic"); return b ? b.getAttribute("aria-label") : null',
  );

// The model host of fake-endpoints, steered through its peek routes.
function modelHost(fakes) {
  const call = async (method, route) => {
    const response = await fetch(`${fakes.peekUrl}${route}`, { method });
    if (!response.ok) throw new Error(`${method} ${route}: HTTP ${response.status}`);
    return response;
  };
  return {
    size: fakes.speechModelSize,
    // The next download stops halfway until release() is called.
    async hold() {
      await call('POST', '/model/hold');
      return {
        reached: async () => (await (await call('GET', '/model/held')).json()).held,
        release: () => call('POST', '/model/release'),
      };
    },
    // Serves other bytes of the pinned length (a digest mismatch), or the pinned ones again.
    serveWrongBytes: (wrong) => call('POST', `/model/wrong-bytes?on=${wrong ? 1 : 0}`),
  };
}

async function useSettings(app, patch) {
  await app.reload(
    `const stored = JSON.parse(localStorage.getItem(arguments[0]) ?? '{}');
     localStorage.setItem(arguments[0], JSON.stringify({ ...stored, ...arguments[1] }));
     localStorage.setItem('quillmark-ai-next.showEmptyGuide', 'false')`,
    SETTINGS,
    { onboardingCompleted: true, onboardingVersion: 1, aiIntroSeen: true, ...patch },
  );
  await settled(app);
}

async function openSidebar(app) {
  const open = await app.eval('return !!document.querySelector(".ai-sidebar.is-open")');
  if (!open) await app.eval('document.getElementById("aiToggleBtn").click()');
  await waitFor(
    () => app.eval('return !!document.querySelector(".ai-sidebar .voice-mic")'),
    'the Mic button',
  );
}

const click = (app, selector) =>
  waitFor(
    () =>
      app.eval(
        `const b = document.querySelector(arguments[0]);
         if (!b || b.disabled) return false;
         b.click();
         return true;`,
        selector,
      ),
    `the button ${selector}`,
  );

async function openVoiceGroup(app) {
  await app.eval('document.getElementById("settingsBtn").click()');
  await waitFor(
    async () => (await text(app, '[role=dialog] h2')) === 'Settings',
    'the settings dialog',
  );
  await app.eval(
    `[...document.querySelectorAll('[role=dialog] [role=tab]')].find((e) => e.textContent.trim() === 'AI').click()`,
  );
  await waitFor(
    async () => (await text(app, '.settings-tabpanel'))?.includes('Voice language'),
    'the Voice group',
  );
  await app.eval(
    `const heading = [...document.querySelectorAll('.settings-group h3')].find((e) => e.textContent === 'Voice input');
     heading.scrollIntoView({ block: 'start' });`,
  );
}

async function closeDialog(app) {
  await app.driver.actions().sendKeys(Key.ESCAPE).perform();
  await waitFor(async () => (await text(app, '[role=dialog] h2')) === null, 'the dialog to close');
}

// Downloads the model while the host holds it halfway: the shot shows the progress row.
async function downloadWithShot(app, host, name) {
  const held = await host.hold();
  await click(app, '.ai-sidebar .ai-settings-btn');
  await waitFor(held.reached, 'the download to reach the hold');
  await statusBecomes(app, (status) => /\.\.\. [1-9]\d?%$/.test(status));
  assert(
    await app.eval('return document.querySelector(".voice-mic").disabled'),
    'Mic disabled while downloading',
  );
  await settledShot(app, name);
  await held.release();
  await statusBecomes(app, 'Speech model ready. Press Mic and talk.');
}

// Presses Mic with the main window in front and waits for the recording; the start has
// answered once the status is another than before the press (or the button reads Stop).
async function startRecording(app) {
  const id = await mainWindowId();
  await xdotool('windowactivate', '--sync', id).catch(() => xdotool('windowfocus', '--sync', id));
  const before = await voiceStatus(app);
  await click(app, '.voice-mic');
  await waitFor(
    async () => (await micLabel(app)) === 'Stop voice input' || (await voiceStatus(app)) !== before,
    `the answer to Mic (status before: ${JSON.stringify(before)})`,
    15000,
  );
  assertEqual(await micLabel(app), 'Stop voice input', 'the Mic button while recording');
  await statusBecomes(app, 'Listening... Press Stop when you finish.');
}

const dictation = {
  name: 'voice: model download with progress, the model-needed text, dictation into the capture and the Voice group',
  async run({ driver, profile, shot }) {
    const fakes = await startFakes(profile);
    const host = modelHost(fakes);
    // libpulse finds the server at $XDG_RUNTIME_DIR/pulse/native, the program's own runtime folder.
    const micDir = profile.file('runtime', 'pulse');
    mkdirSync(micDir, { recursive: true });
    await run(FAKE_MIC, ['start', micDir]);
    const app = await driver.open(profile, ['--test-endpoints', fakes.endpoints]);
    await xdotool('windowsize', await mainWindowId(), '1120', '760');
    const model = profile.file('data', 'raz.adedidirazo.ziro', 'models', 'ggml-small-q5_1.bin');
    try {
      await useSettings(app, { theme: 'light', aiProvider: 'local' });
      await openSidebar(app);
      await waitFor(() => text(app, '.ai-sidebar .ai-settings-btn'), 'the download button');

      // No model: Mic asks for the download and reaches nothing.
      await click(app, '.voice-mic');
      await statusBecomes(app, MODEL_NEEDED);
      assertEqual(await micLabel(app), 'Record voice input', 'Mic after the model-needed text');
      await settledShot(app, 'voice-sidebar-no-model-light');

      // A download whose bytes do not match fails with the back end's text and installs nothing.
      await host.serveWrongBytes(true);
      await click(app, '.ai-sidebar .ai-settings-btn');
      await statusBecomes(
        app,
        'Voice input failed: The downloaded speech model did not match the expected file.',
        20000,
      );
      assert(
        !existsSync(model) && !existsSync(`${model}.part`),
        'no model file after the mismatch',
      );
      await host.serveWrongBytes(false);

      await downloadWithShot(app, host, 'voice-download-light');
      assertEqual(statSync(model).size, host.size, 'the installed model size');
      assert(!(await text(app, '.ai-sidebar .ai-settings-btn')), 'the download button gone');
      await settledShot(app, 'voice-sidebar-ready-light');

      // A dictation: the tiny test model hears nonsense, which lands as one more line.
      const capture = await app.driver.findElement({ css: '#aiCaptureInput' });
      await capture.sendKeys('Pay rent');
      await startRecording(app);
      await settledShot(app, 'voice-sidebar-recording-light');
      await run(FAKE_MIC, ['say', micDir, 'Call the bank tomorrow morning']);
      await click(app, '.voice-mic');
      await statusBecomes(app, 'Voice captured.', 60000);
      const lines = (
        await app.eval('return document.getElementById("aiCaptureInput").value')
      ).split('\n');
      assertEqual(lines.length, 2, `capture lines ${JSON.stringify(lines)}`);
      assertEqual(lines[0], 'Pay rent', 'the typed line');
      assert(lines[1].trim() !== '', 'the dictated line');
      assertEqual(await micLabel(app), 'Record voice input', 'Mic after the stop');

      // A reload while recording: the recording of the page that went away ends, and the new
      // page's Mic records again, also when the old page could not cancel it on its way out.
      const quietExit = `window.addEventListener('pagehide', (e) => e.stopImmediatePropagation(), true)`;
      for (const script of ['', quietExit]) {
        await startRecording(app);
        await app.reload(script);
        await settled(app);
        await openSidebar(app);
        await startRecording(app);
        await click(app, '.voice-mic');
        await statusBecomes(
          app,
          (status) => status !== 'Transcribing...' && !status.startsWith('Listening'),
          60000,
        );
      }

      await openVoiceGroup(app);
      await settledShot(app, 'voice-settings-light');
      await closeDialog(app);

      // The same places in the dark theme; the removal brings the download back.
      await useSettings(app, { theme: 'dark' });
      await openSidebar(app);
      await settledShot(app, 'voice-sidebar-ready-dark');
      await startRecording(app);
      await settledShot(app, 'voice-sidebar-recording-dark');
      await click(app, '.voice-mic');
      await statusBecomes(
        app,
        (status) => status !== 'Transcribing...' && !status.startsWith('Listening'),
        60000,
      );
      await openVoiceGroup(app);
      await settledShot(app, 'voice-settings-dark');
      await app.eval(
        `[...document.querySelectorAll('.settings-tabpanel button')].find((b) => b.textContent === 'Remove speech model').click()`,
      );
      await waitFor(
        async () => (await text(app, '.settings-tabpanel'))?.includes('Speech model removed.'),
        'the removal',
      );
      assert(!existsSync(model), 'the model file removed');
      await closeDialog(app);
      await downloadWithShot(app, host, 'voice-download-dark');
      await shot();
    } finally {
      await app.close();
      await run(FAKE_MIC, ['stop', micDir]).catch(() => undefined);
      await fakes.stop();
    }
  },
};

export const voiceScenarios = [dictation];
