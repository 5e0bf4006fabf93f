/// <reference types="node" />
// Test support: a shell bridge whose commands run in a long-lived qm-call process, so page
// code can be driven against the real back end on temporary folders.
import { spawn, type ChildProcessWithoutNullStreams } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { BRIDGE_KEY, type MessageBoxRequest, type ShellBridge } from '../../bridge/shellBridge';

const REPO_ROOT = resolve(dirname(fileURLToPath(import.meta.url)), '../../../../../..');

export const QM_CALL_BINARY = process.env.QM_CALL_BINARY ?? join(REPO_ROOT, 'build', 'qm-call');

export function qmCallAvailable(): boolean {
  return existsSync(QM_CALL_BINARY);
}

export interface QmCallBridge extends ShellBridge {
  home: string;
  calls: string[];
  messageBoxes: MessageBoxRequest[];
  messageBoxAnswer: string;
  install(): void;
  close(): Promise<void>;
}

interface Pending {
  resolve: (value: unknown) => void;
  reject: (reason: unknown) => void;
}

export interface QmCallOptions {
  /** Extra environment, e.g. QM_CALL_SAVE_PATH to answer the save dialog. */
  env?: Record<string, string>;
}

export function startQmCallBridge(options: QmCallOptions = {}): QmCallBridge {
  const home = mkdtempSync(join(tmpdir(), 'qm-store-'));
  for (const dir of ['data', 'config', 'cache', 'state', 'runtime']) mkdirSync(join(home, dir));
  const child: ChildProcessWithoutNullStreams = spawn(QM_CALL_BINARY, [], {
    env: {
      PATH: process.env.PATH ?? '/usr/bin:/bin',
      HOME: home,
      XDG_DATA_HOME: join(home, 'data'),
      XDG_CONFIG_HOME: join(home, 'config'),
      XDG_CACHE_HOME: join(home, 'cache'),
      XDG_STATE_HOME: join(home, 'state'),
      XDG_RUNTIME_DIR: join(home, 'runtime'),
      ...options.env,
    },
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const pending: Pending[] = [];
  let parts: string[] = [];
  let exited = false;
  const answer = (line: string) => {
    const waiter = pending.shift();
    if (!waiter) return;
    const reply = JSON.parse(line) as { ok?: unknown; error?: string };
    if ('error' in reply) waiter.reject(reply.error);
    else waiter.resolve(reply.ok ?? null);
  };
  child.stdout.setEncoding('utf8');
  // Answers can be megabytes long: only each new chunk is searched for line ends.
  child.stdout.on('data', (chunk: string) => {
    let start = 0;
    for (let end = chunk.indexOf('\n'); end >= 0; end = chunk.indexOf('\n', start)) {
      parts.push(chunk.slice(start, end));
      answer(parts.join(''));
      parts = [];
      start = end + 1;
    }
    if (start < chunk.length) parts.push(chunk.slice(start));
  });
  child.stderr.resume();
  const exitedPromise = new Promise<void>((done) =>
    child.on('exit', () => {
      exited = true;
      for (const waiter of pending.splice(0)) waiter.reject('qm-call exited');
      done();
    }),
  );

  const bridge: QmCallBridge = {
    home,
    calls: [],
    messageBoxes: [],
    messageBoxAnswer: 'Yes',
    invoke(cmd, args) {
      if (exited) return Promise.reject('qm-call exited');
      bridge.calls.push(cmd);
      return new Promise((resolvePromise, rejectPromise) => {
        pending.push({ resolve: resolvePromise, reject: rejectPromise });
        child.stdin.write(JSON.stringify({ cmd, args }) + '\n');
      });
    },
    listen: () => 0,
    unlisten: () => undefined,
    async messageBox(request) {
      bridge.messageBoxes.push(request);
      return bridge.messageBoxAnswer;
    },
    install() {
      (globalThis as unknown as Record<string, unknown>)[BRIDGE_KEY] = bridge;
    },
    async close() {
      delete (globalThis as unknown as Record<string, unknown>)[BRIDGE_KEY];
      if (!exited) {
        child.stdin.end();
        await exitedPromise;
      }
      rmSync(home, { recursive: true, force: true });
    },
  };
  return bridge;
}
