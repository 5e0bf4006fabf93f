// Scenario runner: one WebKitWebDriver for the whole run, a fresh profile (temporary XDG
// folders) per scenario, a screenshot of each scenario's end state.
import { execFile, spawn } from 'node:child_process';
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { Builder } from 'selenium-webdriver';

const run = promisify(execFile);
export const ROOT = path.resolve(path.dirname(new URL(import.meta.url).pathname), '..', '..');
// The build folder under test: BUILD_DIR (relative to the repository or absolute), default build.
export const BUILD = path.resolve(ROOT, process.env.BUILD_DIR || 'build');
export const ARTIFACTS = path.join(BUILD, 'e2e-artifacts');
export const PROGRAM = path.join(BUILD, 'quillmark-ai');
export const LAUNCH = path.join(ROOT, 'e2e', 'launch');

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}

export function assertEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`);
}

// The deadline only ends a wait that will never succeed; on a loaded two-core machine a
// first save or start-up can take several seconds, so it is generous.
// The task files of a folder, without the temporary files a save writes beside them.
export function taskFileNames(dir) {
  return readdirSync(dir).filter((name) => name.endsWith('.md'));
}

export async function waitFor(check, what, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  let last;
  for (;;) {
    try {
      last = await check();
      if (last) return last;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what} (last: ${last})`);
    await sleep(100);
  }
}

// A set of private XDG folders that one scenario's program instances share.
export class Profile {
  constructor(name) {
    this.dir = mkdtempSync(path.join(os.tmpdir(), `qm-e2e-${name}-`));
    for (const sub of ['home', 'config', 'data', 'cache', 'runtime']) {
      mkdirSync(path.join(this.dir, sub), { mode: 0o700 });
    }
  }
  get env() {
    return {
      ...process.env,
      HOME: path.join(this.dir, 'home'),
      XDG_CONFIG_HOME: path.join(this.dir, 'config'),
      XDG_DATA_HOME: path.join(this.dir, 'data'),
      XDG_CACHE_HOME: path.join(this.dir, 'cache'),
      XDG_RUNTIME_DIR: path.join(this.dir, 'runtime'),
    };
  }
  file(...parts) {
    return path.join(this.dir, ...parts);
  }
  pids() {
    const file = this.file('pids');
    if (!existsSync(file)) return [];
    return readFileSync(file, 'utf8').split('\n').filter(Boolean).map(Number);
  }
  exitCode(pid) {
    const file = this.file(`exit-code.${pid}`);
    return existsSync(file) ? Number(readFileSync(file, 'utf8').trim()) : undefined;
  }
  // The web view helper processes (WebKitWebProcess, ...) of this profile's programs.
  webHelpers() {
    const mark = `XDG_RUNTIME_DIR=${this.file('runtime')}\0`;
    return readdirSync('/proc')
      .filter((name) => /^\d+$/.test(name) && Number(name) !== process.pid)
      .filter((pid) => {
        try {
          return (
            readFileSync(`/proc/${pid}/comm`, 'latin1').startsWith('WebKit') &&
            readFileSync(`/proc/${pid}/environ`, 'latin1').includes(mark)
          );
        } catch {
          return false; // gone, or not ours
        }
      });
  }
  // Ends every program instance of this profile that still runs, then removes it.
  async cleanUp() {
    const alive = (pid) => {
      try {
        process.kill(pid, 0);
        return true;
      } catch {
        return false;
      }
    };
    for (const signal of ['SIGTERM', 'SIGKILL']) {
      const running = this.pids().filter(alive);
      if (running.length === 0) break;
      for (const pid of running) {
        try {
          process.kill(pid, signal);
        } catch {
          // It ended between the check and the signal.
        }
      }
      const deadline = Date.now() + 2000;
      while (Date.now() < deadline && this.pids().some(alive)) await sleep(50);
    }
    // The web view's helper processes end after the program.
    await waitFor(() => this.webHelpers().length === 0, 'the helper processes to end', 10000).catch(
      () => undefined,
    );
    try {
      rmSync(this.dir, { recursive: true, force: true, maxRetries: 5, retryDelay: 200 });
    } catch {
      // a helper process still writing; the folder is temporary anyway
    }
  }
}

// Starts the program directly (not through the driver) and resolves with its exit code
// and output when it ends.
export function launchDirect(env, args = [], timeoutMs = 20000) {
  return new Promise((resolve, reject) => {
    const child = spawn(PROGRAM, args, { env, stdio: ['ignore', 'pipe', 'pipe'] });
    let stdout = '';
    let stderr = '';
    child.stdout.on('data', (d) => (stdout += d));
    child.stderr.on('data', (d) => (stderr += d));
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      reject(new Error(`the program did not end within ${timeoutMs} ms`));
    }, timeoutMs);
    child.on('exit', (code, signal) => {
      clearTimeout(timer);
      resolve({ code, signal, stdout, stderr, pid: child.pid });
    });
    resolve.child = child;
  });
}

export function spawnDirect(env, args = []) {
  return spawn(PROGRAM, args, { env, stdio: 'ignore' });
}

export async function xdotool(...args) {
  const { stdout } = await run('xdotool', args);
  return stdout.trim();
}

// The X window of the program's main window.
export async function mainWindowId() {
  return waitFor(async () => {
    const ids = (await xdotool('search', '--onlyvisible', '--name', '^Quillmark AI$')).split('\n');
    return ids.filter(Boolean)[0];
  }, 'the main window to be mapped');
}

export async function windowGeometry(id) {
  const out = await xdotool('getwindowgeometry', '--shell', id);
  const values = Object.fromEntries(out.split('\n').map((line) => line.split('=')));
  return {
    x: Number(values.X),
    y: Number(values.Y),
    width: Number(values.WIDTH),
    height: Number(values.HEIGHT),
  };
}

export async function closeWindow(id) {
  await run('python3', [path.join(ROOT, 'e2e', 'tools', 'close_window.py'), id]);
}

// The program's GTK file dialog titled `title`, answered with a whole path typed into its
// location field (a save dialog's name field); waits until the dialog has closed.
export async function answerFileDialog(title, file) {
  const visible = async () => {
    try {
      return (await xdotool('search', '--onlyvisible', '--name', `^${title}$`)).split('\n')[0];
    } catch {
      return ''; // xdotool ends with a failure when nothing matches
    }
  };
  const dialog = await waitFor(visible, `the dialog "${title}"`);
  await xdotool('windowactivate', '--sync', dialog).catch(() =>
    xdotool('windowfocus', '--sync', dialog),
  );
  // Focused and drawn: GTK gives a field the focus before the first drawing.
  await waitFor(async () => (await xdotool('getwindowfocus')) === dialog, 'the dialog focused');
  const { x, y, width, height } = await windowGeometry(dialog);
  await screenSettled(`${width}x${height}+${x}+${y}`);
  // From the home folder (a folder dialog may open on the recent files, where a typed path is
  // not taken), the location field (a save dialog's name field) takes the whole path.
  await xdotool('key', '--clearmodifiers', 'alt+Home');
  await xdotool('key', '--clearmodifiers', 'ctrl+l');
  await xdotool('key', '--clearmodifiers', 'ctrl+a');
  await xdotool('type', '--delay', '20', file);
  await xdotool('key', 'Return');
  await waitFor(async () => (await visible()) === '', `the dialog "${title}" to close`);
}

// The page as the web view drew it.
export async function pageShot(app, name) {
  writeFileSync(
    path.join(ARTIFACTS, `${name}.png`),
    Buffer.from(await app.driver.takeScreenshot(), 'base64'),
  );
}

// Resolves once the page has drawn two more frames.
export const twoFrames = (app) =>
  app.driver.executeAsyncScript(
    'const done = arguments[0]; requestAnimationFrame(() => requestAnimationFrame(() => done()))',
  );

// Pictures of the page until two in a row are the same (the driver's picture can trail the
// page); answers the last one, a base64 PNG.
async function steadyPagePicture(app) {
  let last = null;
  return waitFor(async () => {
    const picture = await app.driver.takeScreenshot();
    const same = picture === last;
    last = picture;
    return same && picture;
  }, 'the page picture to hold still');
}

// Waits until the page's transitions end, two more frames are drawn and its picture holds
// still; answers that picture. Endless animations (a pulsing dot) pause meanwhile.
export async function settled(app) {
  await waitFor(
    () =>
      app.eval(
        `return document.getAnimations().every(
           (a) => a.playState !== 'running' || a.effect?.getTiming().iterations === Infinity)`,
      ),
    'the transitions to end',
  );
  await twoFrames(app);
  await app.eval(`window.__e2ePaused = document.getAnimations().filter((a) => a.playState === 'running');
    window.__e2ePaused.forEach((a) => a.pause());`);
  try {
    return await steadyPagePicture(app);
  } finally {
    await app
      .eval('(window.__e2ePaused || []).forEach((a) => a.play()); window.__e2ePaused = [];')
      .catch(() => undefined);
  }
}

// The page once it has settled, as the web view drew it.
export async function settledShot(app, name) {
  writeFileSync(path.join(ARTIFACTS, `${name}.png`), Buffer.from(await settled(app), 'base64'));
}

// The text of the first element matching the selector, or null.
export const text = (app, selector) =>
  app.eval(
    'const e = document.querySelector(arguments[0]); return e ? e.textContent : null',
    selector,
  );

const grabScreen = (crop) =>
  new Promise((resolve, reject) => {
    const args = ['-window', 'root', ...(crop ? ['-crop', crop] : []), 'ppm:-'];
    execFile('import', args, { encoding: 'buffer', maxBuffer: 64 << 20 }, (error, stdout) =>
      error ? reject(error) : resolve(stdout),
    );
  });

function writePng(ppm, file) {
  return new Promise((resolve, reject) => {
    const child = spawn('convert', ['ppm:-', file], { stdio: ['pipe', 'ignore', 'inherit'] });
    child.on('error', reject);
    child.on('exit', (code) => (code === 0 ? resolve() : reject(new Error(`convert: ${code}`))));
    child.stdin.end(ppm);
  });
}

// Pictures of the screen (or of the part `crop`, "WxH+X+Y") until two in a row are the same:
// a window's contents trail its page. Answers the last picture (PPM).
export async function screenSettled(crop, timeoutMs = 30000) {
  let last = null;
  await waitFor(
    async () => {
      const picture = await grabScreen(crop);
      const same = last !== null && picture.equals(last);
      last = picture;
      return same;
    },
    'the screen to hold still',
    timeoutMs,
  );
  return last;
}

// The screen once it holds still. A screen that keeps changing (a spinner) gets a picture
// at the deadline.
export async function screenshot(name, crop) {
  const file = path.join(ARTIFACTS, `${name}.png`);
  let picture;
  try {
    picture = await screenSettled(crop, 10000);
  } catch (error) {
    console.log(`     ${name}: ${error.message}`);
    picture = await grabScreen(crop);
  }
  await writePng(picture, file);
}

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// The one WebKitWebDriver of the run.
export class Driver {
  async start() {
    this.port = await freePort();
    this.process = spawn('WebKitWebDriver', [`--port=${this.port}`], { stdio: 'ignore' });
    this.url = `http://127.0.0.1:${this.port}`;
    await waitFor(async () => {
      const response = await fetch(`${this.url}/status`);
      const body = await response.json();
      return body.value && body.value.ready;
    }, 'WebKitWebDriver to be ready');
  }
  stop() {
    if (this.process) this.process.kill('SIGTERM');
  }
  // Starts the program on the profile and opens a WebDriver session on its window.
  async open(profile, extraArgs = []) {
    const driver = await new Builder()
      .usingServer(this.url)
      .withCapabilities({
        browserName: 'quillmark',
        'webkitgtk:browserOptions': {
          binary: LAUNCH,
          args: ['--profile', profile.dir, '--automation', ...extraArgs],
        },
      })
      .build();
    await waitFor(
      async () => (await driver.executeScript('return document.readyState')) === 'complete',
      'the page to load',
    );
    return new App(driver);
  }
}

// The page of one running program, reached through WebDriver.
export class App {
  constructor(driver) {
    this.driver = driver;
  }
  // Calls a command through the page's bridge: {ok: value} or {error: text}.
  async invoke(cmd, args = {}) {
    return this.driver.executeAsyncScript(
      `const done = arguments[arguments.length - 1];
       const bridge = window.__QUILLMARK_BRIDGE__;
       if (!bridge) { done({ error: 'no bridge' }); return; }
       bridge.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: value === undefined ? null : value }),
         (error) => done({ error: typeof error === 'string' ? error : 'not a string: ' + String(error) }));`,
      cmd,
      args,
    );
  }
  async eval(script, ...args) {
    return this.driver.executeScript(script, ...args);
  }
  // Runs `script` (arguments as for eval), reloads the page and waits for the new document's
  // frame: until then the old document may still answer.
  async reload(script = '', ...args) {
    await this.eval(`window.__e2eOldDocument = true; ${script}; location.reload();`, ...args);
    await waitFor(
      () =>
        this.eval(
          `return !window.__e2eOldDocument && document.readyState === 'complete' &&
             !!document.querySelector('.title-bar h1') && !!document.getElementById('settingsBtn')`,
        ).catch(() => false),
      'the reloaded page',
    );
  }
  // Ends the session; the program may already be gone.
  async close() {
    try {
      await this.driver.quit();
    } catch {
      // the program ended by itself
    }
  }
}

export async function runScenarios(scenarios, filter) {
  mkdirSync(ARTIFACTS, { recursive: true });
  const driver = new Driver();
  await driver.start();
  let passed = 0;
  let failed = 0;
  const lines = [];
  try {
    for (const scenario of scenarios) {
      if (filter && !scenario.name.includes(filter)) continue;
      const profile = new Profile(scenario.name.replace(/[^a-z0-9]+/gi, '-').slice(0, 40));
      const started = Date.now();
      const firstLine = lines.length;
      const shotName = scenario.name.replace(/[^a-z0-9]+/gi, '-');
      let shot = false;
      const takeShot = async () => {
        shot = true;
        await screenshot(shotName);
      };
      try {
        await scenario.run({ driver, profile, shot: takeShot });
        passed++;
        lines.push(`ok   ${scenario.name} (${Date.now() - started} ms)`);
      } catch (error) {
        failed++;
        lines.push(`FAIL ${scenario.name}: ${error && error.stack ? error.stack : error}`);
        for (const log of ['stderr.log']) {
          const file = profile.file(log);
          if (existsSync(file))
            lines.push(`     ${log}: ${readFileSync(file, 'utf8').slice(-2000)}`);
        }
      }
      try {
        if (!shot) await screenshot(shotName);
      } catch {
        // a missing screenshot does not fail the scenario
      }
      await profile.cleanUp();
      for (const line of lines.slice(firstLine)) console.log(line);
    }
  } finally {
    driver.stop();
  }
  const summary = `e2e: ${passed} passed, ${failed} failed`;
  const fs = await import('node:fs');
  fs.writeFileSync(path.join(ARTIFACTS, 'summary.txt'), [...lines, summary].join('\n') + '\n');
  console.log(summary);
  return failed === 0;
}
