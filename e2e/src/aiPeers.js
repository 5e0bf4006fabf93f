// The loopback peers of the AI scenarios: gnome-keyring on the run's private session bus
// and the test build's fake endpoints (cloud providers, hosted account, Local AI server).
import { execFile, spawn } from 'node:child_process';
import { closeSync, openSync, readFileSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { promisify } from 'node:util';
import { BUILD, waitFor } from './harness.js';

const run = promisify(execFile);

const busCall = (env, method, name) =>
  run(
    'gdbus',
    [
      'call',
      '--session',
      '--dest',
      'org.freedesktop.DBus',
      '--object-path',
      '/org/freedesktop/DBus',
      '--method',
      `org.freedesktop.DBus.${method}`,
      name,
    ],
    { env },
  ).then(({ stdout }) => stdout.trim());

const serviceOwned = async (env) =>
  (await busCall(env, 'NameHasOwner', 'org.freedesktop.secrets')).includes('true');

// Ends the daemon that owns the Secret Service name, if any: the bus also starts one by
// itself when an earlier scenario's program asked for the store.
async function endSecretService(env) {
  if (!(await serviceOwned(env))) return;
  const pid = Number(
    /uint32 (\d+)/.exec(
      await busCall(env, 'GetConnectionUnixProcessID', 'org.freedesktop.secrets'),
    )[1],
  );
  try {
    process.kill(pid, 'SIGTERM');
  } catch {
    return;
  }
  await waitFor(async () => !(await serviceOwned(env)), 'the Secret Service to leave the bus');
}

// Starts an unlocked keyring for the profile; resolves with a function that ends it.
export async function startKeyring(profile) {
  const env = profile.env;
  await endSecretService(env);
  // The unlock password is one empty line; an empty input makes the daemon prompt and fail.
  await run(
    'bash',
    ['-c', 'echo "" | gnome-keyring-daemon --daemonize --unlock --components=secrets'],
    {
      env,
    },
  );
  await waitFor(() => serviceOwned(env), 'the Secret Service on the bus');
  return () => endSecretService(env);
}

const startDaemon = (env, args, input) =>
  new Promise((resolve, reject) => {
    const child = spawn('gnome-keyring-daemon', ['--daemonize', '--components=secrets', ...args], {
      env,
      stdio: ['pipe', 'ignore', 'inherit'],
    });
    child.on('error', reject);
    child.on('exit', (code) =>
      code === 0 ? resolve() : reject(new Error(`gnome-keyring-daemon ended with ${code}`)),
    );
    child.stdin.end(input);
  });

// Makes the profile's login keyring with `password` and these entries ({account: secret}
// under the program's service), then starts its daemon again locked, as after a new login.
// Resolves with a function that ends it.
export async function startLockedKeyring(profile, password, entries) {
  const env = profile.env;
  await endSecretService(env);
  // The whole input is the password: no line break after it.
  await startDaemon(env, ['--unlock'], password);
  await waitFor(() => serviceOwned(env), 'the Secret Service on the bus');
  for (const [account, secret] of Object.entries(entries)) {
    await new Promise((resolve, reject) => {
      const child = spawn(
        'secret-tool',
        ['store', '--label=e2e', 'service', 'ZizeduvodOZ', 'account', account],
        { env, stdio: ['pipe', 'ignore', 'inherit'] },
      );
      child.on('exit', (code) => (code === 0 ? resolve() : reject(new Error('secret-tool store'))));
      child.stdin.end(secret);
    });
  }
  await endSecretService(env);
  await startDaemon(env, [], '');
  await waitFor(() => serviceOwned(env), 'the locked Secret Service on the bus');
  return () => endSecretService(env);
}

// Records every call to the keyring's password prompter on the bus; `calls()` counts them,
// `prompts()` the password prompts among them. `caughtUp()` resolves once the record holds
// everything sent on the bus before it was called: a marker signal it sends is in it.
export async function watchPrompter(profile) {
  const file = profile.file('prompter-calls.txt');
  const out = openSync(file, 'w');
  const child = spawn(
    'dbus-monitor',
    [
      '--session',
      "destination='org.gnome.keyring.SystemPrompter'",
      "type='signal',interface='test.Marker'",
    ],
    { env: profile.env, stdio: ['ignore', out, 'ignore'] },
  );
  const lines = () => readFileSync(file, 'utf8').split('\n');
  const count = (text) => lines().filter((line) => line.includes(text)).length;
  // The monitor gives up its own name once it has become a monitor.
  await waitFor(() => count('member=NameLost') > 0, 'the bus monitor');
  let markers = 0;
  return {
    calls: () => count('destination=org.gnome.keyring.SystemPrompter'),
    prompts: () => count('member=PerformPrompt'),
    caughtUp: async () => {
      const marker = `CaughtUp${++markers}`;
      await run(
        'gdbus',
        ['emit', '--session', '--object-path', '/test', '--signal', `test.Marker.${marker}`],
        { env: profile.env },
      );
      await waitFor(() => count(`member=${marker}`) > 0, 'the bus monitor to catch up');
    },
    stop: () => {
      child.kill('SIGTERM');
      closeSync(out);
    },
  };
}

// Starts fake-endpoints in the profile; resolves with its description (endpoints file,
// ports), the folder it records into and stop().
export async function startFakes(
  profile,
  { keys = {}, answer = '', lms = null, localPort = 0 } = {},
) {
  const out = profile.file('fakes');
  const answerFile = profile.file('answer.json');
  writeFileSync(answerFile, answer);
  const args = [out, '--answer-file', answerFile];
  for (const [provider, key] of Object.entries(keys)) args.push('--key', `${provider}=${key}`);
  if (lms) args.push('--lms', lms);
  if (localPort) args.push('--local-port', String(localPort));
  const child = spawn(path.join(BUILD, 'test-helpers', 'fake-endpoints'), args, {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const info = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(JSON.parse(text.slice(0, text.indexOf('\n'))));
    });
    child.on('exit', (code) => reject(new Error(`fake-endpoints ended with ${code}`)));
  });
  const ended = new Promise((resolve) => child.on('exit', resolve));
  return {
    ...info,
    dir: out,
    async stop() {
      child.stdin.end();
      await ended;
    },
  };
}
