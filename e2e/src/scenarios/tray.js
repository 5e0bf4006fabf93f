// Tray, Quick Add shortcut and tray Quit on the real program.
import { spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import path from 'node:path';
import {
  ROOT,
  assert,
  assertEqual,
  closeWindow,
  mainWindowId,
  waitFor,
  xdotool,
} from '../harness.js';
import { activateTrayIcon, clickTrayItem, trayMenu, trayWatcher } from '../tray.js';

const IDENTIFIER = 'raz.adedidirazo.ziro';

async function programPid(profile) {
  return waitFor(() => profile.pids()[0], 'the program to start');
}

const labelsOf = (menu) => menu.map((entry) => entry.label);

const menuAndLabels = {
  name: 'tray item registers its four-item menu; labels are cleaned; accelerator follows the shortcut',
  async run({ driver, profile }) {
    const app = await driver.open(profile);
    try {
      await waitFor(
        () => app.eval('return document.querySelector(".title-bar") !== null'),
        'the frame',
      );
      const item = await trayWatcher.itemOf(await programPid(profile));
      let menu = await trayMenu(item);
      assertEqual(labelsOf(menu), ['Quick Add', 'Show App', 'Hide', 'Quit'], 'default labels');
      assertEqual(menu[0].shortcut, 'Control+Shift+n', 'Quick Add accelerator');

      // The page sends its own texts and shortcut when it starts, at a moment of its own; each
      // step below is sent again until the menu shows it, so a late start-up call cannot undo it.
      const labels = {
        quickAdd: '  Neu  ',
        showApp: ' \t ',
        hide: 'Ver\tstecken',
        quit: 'x'.repeat(60),
      };
      const cleaned = ['Neu', 'Show App', 'Hide', 'x'.repeat(48)];
      menu = await waitFor(async () => {
        assertEqual(await app.invoke('app_set_tray_labels', { labels }), { ok: null }, 'labels');
        const now = await trayMenu(item);
        return JSON.stringify(labelsOf(now)) === JSON.stringify(cleaned) ? now : undefined;
      }, 'the cleaned labels');

      await waitFor(async () => {
        const off = await app.invoke('app_set_quick_add_shortcut', { choice: 'off' });
        assertEqual(off.ok && off.ok.registered, false, 'off is not registered');
        return (await trayMenu(item))[0].shortcut === null;
      }, 'no accelerator');
      await waitFor(async () => {
        const on = await app.invoke('app_set_quick_add_shortcut', { choice: 'ctrl+shift+f9' });
        assertEqual(on.ok && on.ok.message, 'Ctrl+Shift+F9 opens Quick Add from any app.', 'F9');
        return (await trayMenu(item))[0].shortcut === 'Control+Shift+F9';
      }, 'the F9 accelerator');
    } finally {
      await app.close();
    }
  },
};

const shortcutShowsHiddenWindow = {
  name: 'Quick Add shortcut and tray item show the hidden window; the request is served once',
  async run({ driver, profile, shot }) {
    const app = await driver.open(profile);
    try {
      const item = await trayWatcher.itemOf(await programPid(profile));
      assertEqual(await app.invoke('app_consume_quick_add_request'), { ok: false }, 'nothing yet');
      await app.eval(`window.__quickAddEvents = 0;
        window.__QUILLMARK_BRIDGE__.listen('quick-add-requested', () => window.__quickAddEvents++);`);
      assertEqual(await app.invoke('app_close_window'), { ok: null }, 'close');
      assertEqual(await app.invoke('app_window_visible'), { ok: false }, 'hidden');
      await xdotool('key', 'ctrl+shift+n');
      await waitFor(
        async () => (await app.invoke('app_window_visible')).ok === true,
        'the window to show',
      );
      await mainWindowId();
      // The page serves the request itself: it hears the event and consumes the flag.
      await waitFor(() => app.eval('return window.__quickAddEvents === 1'), 'the event');
      assertEqual(await app.invoke('app_consume_quick_add_request'), { ok: false }, 'served');

      // The tray's own Quick Add item does the same.
      const hideId = (await trayMenu(item))[2].id;
      await clickTrayItem(item, hideId);
      await waitFor(async () => (await app.invoke('app_window_visible')).ok === false, 'Hide');
      await clickTrayItem(item, (await trayMenu(item))[0].id);
      await waitFor(async () => (await app.invoke('app_window_visible')).ok === true, 'Quick Add');
      await waitFor(() => app.eval('return window.__quickAddEvents === 2'), 'the tray request');
      assertEqual(await app.invoke('app_consume_quick_add_request'), { ok: false }, 'tray served');

      // Activating the icon shows the window without a Quick Add request.
      assertEqual(await app.invoke('app_close_window'), { ok: null }, 'close again');
      await activateTrayIcon(item);
      await waitFor(async () => (await app.invoke('app_window_visible')).ok === true, 'icon');
      assertEqual(await app.invoke('app_consume_quick_add_request'), { ok: false }, 'no request');
      await shot();
    } finally {
      await app.close();
    }
  },
};

const heldShortcut = {
  name: 'a tray shortcut held by another program is reported as not registered',
  async run({ driver, profile }) {
    const holder = spawn('python3', [path.join(ROOT, 'e2e', 'tools', 'hold_key.py'), 'n'], {
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    await new Promise((resolve) => holder.stdout.once('data', resolve));
    let app;
    try {
      app = await driver.open(profile);
      const state = await app.invoke('app_quick_add_shortcut_state');
      assertEqual(state.ok.registered, false, 'registered');
      assert(
        state.ok.message.startsWith('Another app already owns Ctrl+Shift+N'),
        state.ok.message,
      );
      const log = readFileSync(profile.file('data', IDENTIFIER, 'logs', 'app.log'), 'utf8');
      assert(
        /WARN Could not register ctrl\+shift\+n Quick Add shortcut: another program already holds Ctrl\+Shift\+N/.test(
          log,
        ),
        `no WARN line in app.log: ${log}`,
      );
      const item = await trayWatcher.itemOf(await programPid(profile));
      assertEqual((await trayMenu(item))[0].shortcut, null, 'no accelerator text');

      // Once the other program lets go, choosing the shortcut again registers it.
      const ended = new Promise((resolve) => holder.once('exit', resolve));
      holder.kill('SIGTERM');
      await ended;
      // The X server drops the grab once it sees the holder's connection close.
      await waitFor(async () => {
        const again = await app.invoke('app_set_quick_add_shortcut', { choice: 'ctrl+shift+n' });
        return again.ok && again.ok.registered;
      }, 'the shortcut to register after the holder let go');
    } finally {
      holder.kill('SIGTERM');
      if (app) await app.close();
    }
  },
};

const trayQuitWatchdog = {
  name: 'tray Quit with a page that never answers exits 0 after the 4 s watchdog',
  async run({ driver, profile }) {
    const app = await driver.open(profile);
    try {
      const pid = await programPid(profile);
      const item = await trayWatcher.itemOf(pid);
      const quitId = (await trayMenu(item))[3].id;
      // The page hears the quit event and never answers: this listener spins after the page's
      // own one, whose settling and app_quit wait for later tasks that never run.
      await app.eval(`window.__QUILLMARK_BRIDGE__.listen('app-quit-requested', () => {
        for (;;) {}
      });`);
      const started = Date.now();
      await clickTrayItem(item, quitId);
      await clickTrayItem(item, quitId); // a second Quit changes nothing
      const { code } = await waitFor(
        () => (profile.exitCode(pid) === undefined ? undefined : { code: profile.exitCode(pid) }),
        'the program to end',
        60000,
      );
      const took = Date.now() - started;
      assertEqual(code, 0, 'exit code');
      // Only the watchdog ends it: never before its 4 s (a slow machine only adds to that).
      assert(took >= 3800, `ended after ${took} ms`);
      assert(
        existsSync(profile.file('config', IDENTIFIER, 'window-state.json')),
        'window-state.json written',
      );
    } finally {
      await app.close();
    }
  },
};

const hostRestart = {
  name: 'the tray item registers again when the tray host restarts',
  async run({ driver, profile }) {
    const app = await driver.open(profile);
    try {
      const pid = await programPid(profile);
      await trayWatcher.itemOf(pid);
      await trayWatcher.stop();
      await trayWatcher.start();
      const item = await trayWatcher.itemOf(pid);
      assertEqual(
        labelsOf(await trayMenu(item)),
        ['Quick Add', 'Show App', 'Hide', 'Quit'],
        'menu',
      );
      assertEqual(await app.invoke('app_close_window'), { ok: null }, 'close');
      assertEqual(await app.invoke('app_window_visible'), { ok: false }, 'hidden to the tray');
      await activateTrayIcon(item);
      await waitFor(async () => (await app.invoke('app_window_visible')).ok === true, 'the icon');
    } finally {
      await app.close();
    }
  },
};

const noTrayHost = {
  name: 'without a tray host a close request minimizes instead of hiding',
  async run({ driver, profile }) {
    await trayWatcher.stop();
    let app;
    try {
      app = await driver.open(profile);
      const id = await mainWindowId();
      await closeWindow(id);
      // The close request saves the geometry first, then puts the window away.
      await waitFor(
        () => existsSync(profile.file('config', IDENTIFIER, 'window-state.json')),
        'the close request',
      );
      assertEqual(await app.invoke('app_window_visible'), { ok: true }, 'still reachable');
      assertEqual(await app.invoke('app_close_window'), { ok: null }, 'page close');
      assertEqual(await app.invoke('app_window_visible'), { ok: true }, 'still reachable');
    } finally {
      if (app) await app.close();
      await trayWatcher.start();
    }
  },
};

export const trayScenarios = [
  menuAndLabels,
  shortcutShowsHiddenWindow,
  heldShortcut,
  trayQuitWatchdog,
  hostRestart,
  noTrayHost,
];
