// The loopback peers of the AI scenarios: gnome-keyring on the run's private session bus
// and the test build's fake endpoints (cloud providers, hosted account, Local AI server).
import { execFile, spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';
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
