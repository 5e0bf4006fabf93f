// The desktop shell: page hosting, bridge, single instance, window and geometry.
import { existsSync, readFileSync } from 'node:fs';
import {
  assert,
  assertEqual,
  closeWindow,
  launchDirect,
  mainWindowId,
  sleep,
  spawnDirect,
  waitFor,
  windowGeometry,
  xdotool,
} from '../harness.js';

const pageRenders = {
  name: 'page renders in a secure context with a working bridge',
  async run({ driver, profile, shot }) {
    const app = await driver.open(profile);
    try {
      const text = await waitFor(
        () => app.eval('return document.getElementById("root").textContent'),
        'the page to render',
      );
      assert(text.includes('Quillmark AI'), `unexpected page text: ${text}`);
      assertEqual(await app.eval('return window.isSecureContext'), true, 'isSecureContext');
      assertEqual(await app.eval('return window.__QUILLMARK_DESKTOP__'), true, 'desktop marker');
      assertEqual(await app.eval('return location.href'), 'app://main/index.html', 'page address');

      // The web process runs with the engine choices the program makes unless told otherwise.
      const [helper] = profile
        .webHelpers()
        .filter((pid) => readFileSync(`/proc/${pid}/comm`, 'latin1').startsWith('WebKitWebProc'));
      assert(helper, 'no web process');
      const environment = readFileSync(`/proc/${helper}/environ`, 'latin1').split('\0');
      for (const [name, value] of [
        ['WEBKIT_SKIA_ENABLE_CPU_RENDERING', '1'],
        ['JSC_useGenerationalGC', '0'],
      ]) {
        const wanted = `${name}=${process.env[name] ?? value}`;
        assert(environment.includes(wanted), `the web process lacks ${wanted}`);
      }

      assertEqual(
        await app.invoke('app_no_such_command'),
        { error: 'Command app_no_such_command not found' },
        'unknown command',
      );
      assertEqual(await app.invoke('app_window_visible'), { ok: true }, 'app_window_visible');
      assertEqual(
        await app.invoke('app_set_window_opacity', { opacity: 0.5 }),
        { ok: null },
        'opacity',
      );
      const bad = await app.invoke('app_set_window_opacity', {});
      assert(
        bad.error &&
          bad.error.startsWith('invalid args `opacity` for command `app_set_window_opacity`'),
        `opacity without a number: ${JSON.stringify(bad)}`,
      );

      // An injected inline script is refused by the page's policy.
      await app.eval(`window.__refused = false;
        document.addEventListener('securitypolicyviolation', () => { window.__refused = true; });
        const s = document.createElement('script');
        s.textContent = 'window.__injected = 1';
        document.body.appendChild(s);`);
      await waitFor(() => app.eval('return window.__refused'), 'the policy to refuse the script');
      assertEqual(
        await app.eval('return window.__injected === undefined'),
        true,
        'inline script blocked',
      );

      // Events reach listeners until they unlisten.
      const seen = await app.eval(`const bridge = window.__QUILLMARK_BRIDGE__;
        const seen = [];
        const id = bridge.listen('probe', (p) => seen.push(p));
        window.__QUILLMARK_EVENTS__('probe', { n: 1 });
        bridge.unlisten('probe', id);
        window.__QUILLMARK_EVENTS__('probe', { n: 2 });
        return seen;`);
      assertEqual(seen, [{ n: 1 }], 'events until unlisten');

      // Navigation away from the program's page is refused.
      for (const target of ['http://127.0.0.1:9/', 'file:///etc/hostname', 'about:version']) {
        await app.eval('location.href = arguments[0]', target);
        // A refused navigation leaves no trace to wait for; this pause only gives a wrongly
        // allowed one the time to show.
        await sleep(300);
        assertEqual(
          await app.eval('return location.href'),
          'app://main/index.html',
          `navigation to ${target}`,
        );
      }
      assertEqual(
        await app.eval('return window.open("https://example.invalid/") === null'),
        true,
        'window.open',
      );
      await shot();
    } finally {
      await app.close();
    }
  },
};

const messageBox = {
  name: 'native message box answers the pressed label',
  async run({ driver, profile, shot }) {
    const app = await driver.open(profile);
    try {
      await app.eval(`window.__answer = undefined;
        window.__QUILLMARK_BRIDGE__.messageBox({ message: 'Replace the file?', title: 'Conflict',
          level: 'warning', buttons: { kind: 'okCancel', ok: 'Replace', cancel: 'Keep both' } })
          .then((a) => { window.__answer = a; });`);
      const dialog = await waitFor(
        async () =>
          (await xdotool('search', '--onlyvisible', '--name', '^Conflict$')).split('\n')[0],
        'the message box',
      );
      await shot();
      await xdotool('windowfocus', '--sync', dialog);
      await xdotool('key', '--window', dialog, 'Return');
      const answer = await waitFor(() => app.eval('return window.__answer'), 'the answer');
      assertEqual(answer, 'Replace', 'pressed label');
    } finally {
      await app.close();
    }
  },
};

const restartKeepsState = {
  name: 'local storage and window geometry survive app_quit and a restart',
  async run({ driver, profile, shot }) {
    let app = await driver.open(profile);
    const id = await mainWindowId();
    await app.eval('localStorage.setItem("quillmark-ai-next.probe", "kept")');
    await xdotool('windowmove', '--sync', id, '40', '30');
    await xdotool('windowsize', '--sync', id, '900', '640');
    // The program handles the move before the resize that the page sees as its window size.
    await waitFor(
      () => app.eval('return outerWidth === 900 && outerHeight === 640'),
      'the page at the new size',
    );
    const before = await windowGeometry(id);
    // The process ends at once; the call's answer may never reach the page.
    await app.eval(
      'setTimeout(() => window.__QUILLMARK_BRIDGE__.invoke("app_quit"), 500); return null',
    );
    await waitFor(
      () => profile.pids().every((pid) => profile.exitCode(pid) !== undefined),
      'the program to end',
    );
    assertEqual(profile.exitCode(profile.pids()[0]), 0, 'exit code of app_quit');
    await app.close();

    const statePath = profile.file('config', 'raz.adedidirazo.ziro', 'window-state.json');
    assert(existsSync(statePath), 'window-state.json was written');
    const state = JSON.parse(readFileSync(statePath, 'utf8'));
    assertEqual(state, { x: before.x, y: before.y, width: 900, height: 640 }, 'saved geometry');

    app = await driver.open(profile);
    try {
      assertEqual(
        await app.eval('return localStorage.getItem("quillmark-ai-next.probe")'),
        'kept',
        'local storage after a restart',
      );
      const after = await windowGeometry(await mainWindowId());
      assertEqual(after, before, 'restored geometry');
      await shot();
    } finally {
      await app.close();
    }
  },
};

const closeAndSecondLaunch = {
  name: 'close hides the window and a second launch shows it',
  async run({ driver, profile, shot }) {
    const app = await driver.open(profile);
    try {
      const id = await mainWindowId();
      await closeWindow(id);
      await waitFor(
        async () => (await app.invoke('app_window_visible')).ok === false,
        'the window to hide',
      );
      assert(
        existsSync(profile.file('config', 'raz.adedidirazo.ziro', 'window-state.json')),
        'close saves the geometry',
      );

      const second = await launchDirect(profile.env);
      assertEqual(second.code, 0, 'exit code of the second launch');
      await waitFor(
        async () => (await app.invoke('app_window_visible')).ok === true,
        'the window to show again',
      );

      assertEqual(await app.invoke('app_close_window'), { ok: null }, 'app_close_window');
      assertEqual(
        await app.invoke('app_window_visible'),
        { ok: false },
        'hidden by app_close_window',
      );
      const third = await launchDirect(profile.env);
      assertEqual(third.code, 0, 'exit code of the third launch');
      await waitFor(
        async () => (await app.invoke('app_window_visible')).ok === true,
        'the window to show again',
      );
      await mainWindowId();
      await shot();
    } finally {
      await app.close();
    }
  },
};

const singleInstance = {
  name: 'five simultaneous launches leave one instance; a killed one does not block',
  async run({ profile, shot }) {
    const children = Array.from({ length: 5 }, () => spawnDirect(profile.env));
    const exits = children.map(
      (child) => new Promise((resolve) => child.on('exit', (code) => resolve(code))),
    );
    const ended = [];
    exits.forEach((p, i) => p.then((code) => ended.push({ i, code })));
    // Four hand over and end; the one left shows its window and keeps running.
    await waitFor(() => ended.length >= 4, 'four launches to end', 60000);
    await mainWindowId();
    assertEqual(ended.length, 4, 'launches that ended');
    assert(
      ended.every((e) => e.code === 0),
      `second launches exit 0: ${JSON.stringify(ended)}`,
    );
    await shot();
    const running = children.find((_, i) => !ended.some((e) => e.i === i));
    running.kill('SIGKILL');
    await exits[children.indexOf(running)];

    // The killed instance left its socket behind; the next launch runs all the same.
    const next = spawnDirect(profile.env);
    let nextEnded = false;
    next.on('exit', () => (nextEnded = true));
    // Its own window (by process id), not the killed one's that the X server may still list.
    await waitFor(
      async () => nextEnded || (await xdotool('search', '--onlyvisible', '--pid', `${next.pid}`)),
      'the next launch',
      60000,
    );
    assert(!nextEnded, 'a launch after kill -9 keeps running');
    next.kill('SIGKILL');
  },
};

const noHome = {
  name: 'no usable home folder ends start-up with exit code 101',
  async run({ profile }) {
    const env = { ...profile.env };
    delete env.HOME;
    delete env.XDG_DATA_HOME;
    delete env.XDG_CONFIG_HOME;
    delete env.XDG_CACHE_HOME;
    const result = await launchDirect(env);
    assertEqual(result.code, 101, 'exit code');
    assert(
      result.stderr.includes('Failed to setup app: find the app data folder: HOME is not set'),
      `standard error: ${result.stderr}`,
    );
  },
};

export const shellScenarios = [
  pageRenders,
  messageBox,
  restartKeepsState,
  closeAndSecondLaunch,
  singleInstance,
  noHome,
];
