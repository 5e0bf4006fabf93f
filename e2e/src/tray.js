// The tray as a desktop's tray host sees it: a fake StatusNotifierWatcher records each
// item that registers; menus are read and clicked over dbusmenu with gdbus.
import { execFile, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { BUILD, waitFor } from './harness.js';

const run = promisify(execFile);
const WATCHER = path.join(BUILD, 'test-helpers', 'fake-sni-watcher');

async function gdbus(...args) {
  const { stdout } = await run('gdbus', ['call', '--session', ...args]);
  return stdout.trim();
}

// Starts and stops the one watcher on the run's session bus.
export class TrayWatcher {
  constructor() {
    this.dir = mkdtempSync(path.join(os.tmpdir(), 'qm-e2e-watcher-'));
    this.record = path.join(this.dir, 'items');
  }
  async start() {
    if (this.process) return;
    // Only items that register with this watcher count.
    rmSync(this.record, { force: true });
    this.process = spawn(WATCHER, [this.record], { stdio: ['ignore', 'pipe', 'inherit'] });
    await new Promise((resolve, reject) => {
      this.process.stdout.once('data', resolve);
      this.process.once('exit', () => reject(new Error('the tray watcher ended')));
    });
  }
  async stop() {
    if (!this.process) return;
    const ended = new Promise((resolve) => this.process.once('exit', resolve));
    this.process.kill('SIGTERM');
    await ended;
    this.process = undefined;
  }
  remove() {
    rmSync(this.dir, { recursive: true, force: true });
  }
  // The item registered by the process `pid`: {name, path}.
  async itemOf(pid) {
    return waitFor(async () => {
      if (!existsSync(this.record)) return undefined;
      const lines = readFileSync(this.record, 'utf8').split('\n').filter(Boolean);
      for (const line of lines.reverse()) {
        const [name, itemPath] = line.split(' ');
        try {
          const owner = await gdbus(
            '--dest',
            'org.freedesktop.DBus',
            '--object-path',
            '/org/freedesktop/DBus',
            '--method',
            'org.freedesktop.DBus.GetConnectionUnixProcessID',
            name,
          );
          if (owner === `(uint32 ${pid},)`) return { name, path: itemPath };
        } catch {
          // that client has left the bus
        }
      }
      return undefined;
    }, `the tray item of process ${pid}`);
  }
}

export const trayWatcher = new TrayWatcher();

async function menuPath(item) {
  const out = await gdbus(
    '--dest',
    item.name,
    '--object-path',
    item.path,
    '--method',
    'org.freedesktop.DBus.Properties.Get',
    'org.kde.StatusNotifierItem',
    'Menu',
  );
  return /'([^']+)'/.exec(out)[1];
}

// The menu's items in order: [{id, label, shortcut}] (shortcut as "Control+Shift+n" or null).
export async function trayMenu(item) {
  const out = await gdbus(
    '--dest',
    item.name,
    '--object-path',
    await menuPath(item),
    '--method',
    'com.canonical.dbusmenu.GetLayout',
    '--',
    '0',
    '-1',
    '[]',
  );
  const items = [];
  for (const match of out.matchAll(/<\((\d+), \{([^}]*)\}, @av \[\]\)>/g)) {
    const props = match[2];
    const label = /'label': <'([^']*)'>/.exec(props);
    const shortcut = /'shortcut': <\[\[([^\]]*)\]\]>/.exec(props);
    items.push({
      id: Number(match[1]),
      label: label ? label[1] : null,
      shortcut: shortcut ? shortcut[1].replace(/'/g, '').split(', ').join('+') : null,
    });
  }
  return items;
}

export async function clickTrayItem(item, id) {
  await gdbus(
    '--dest',
    item.name,
    '--object-path',
    await menuPath(item),
    '--method',
    'com.canonical.dbusmenu.Event',
    '--',
    String(id),
    'clicked',
    '<int32 0>',
    '0',
  );
}

// What a tray host sends when the icon itself is activated (middle click).
export async function activateTrayIcon(item) {
  await gdbus(
    '--dest',
    item.name,
    '--object-path',
    item.path,
    '--method',
    'org.kde.StatusNotifierItem.SecondaryActivate',
    '0',
    '0',
  );
}
