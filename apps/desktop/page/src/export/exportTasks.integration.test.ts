/// <reference types="node" />
// Exports through the real back end in a qm-call process whose save dialog is scripted.
import { normalizeTask } from '@quillmark/core';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import {
  qmCallAvailable,
  startQmCallBridge,
  type QmCallBridge,
} from '../store/testing/qmCallBridge';
import { exportTasks } from './exportTasks';

let bridge: QmCallBridge | undefined;
let outDir = '';

function start(savePath: string) {
  bridge = startQmCallBridge({ env: { QM_CALL_SAVE_PATH: savePath } });
  bridge.install();
}

afterEach(async () => {
  await bridge?.close();
  bridge = undefined;
  if (outDir) rmSync(outDir, { recursive: true, force: true });
});

const tasks = [
  normalizeTask({ id: 'a', title: '=HYPERLINK("x")', tags: ['work', 'home'], notes: 'l1\nl2' }),
];
const profiles = [{ id: 'general', name: 'General' }];

describe.skipIf(!qmCallAvailable())('export through the back end', () => {
  it('writes the CSV file where the save dialog points, byte for byte', async () => {
    outDir = mkdtempSync(join(tmpdir(), 'qm-export-'));
    const destination = join(outDir, 'tasks.csv');
    start(destination);
    const result = await exportTasks('csv', tasks, profiles);
    expect(result).toEqual({ destination, count: 1 });
    const written = readFileSync(destination, 'utf8');
    expect(written.startsWith('\uFEFFid,title,')).toBe(true);
    expect(written).toContain(',"\'=HYPERLINK(""x"")",');
    expect(written).toContain(',"work, home","l1\nl2",');
    expect(readdirSync(outDir)).toEqual(['tasks.csv']);
  });

  it('writes JSON that reads back as the tasks', async () => {
    outDir = mkdtempSync(join(tmpdir(), 'qm-export-'));
    const destination = join(outDir, 'tasks.json');
    start(destination);
    await exportTasks('json', tasks, profiles);
    const parsed = JSON.parse(readFileSync(destination, 'utf8'));
    expect(parsed.tasks[0]).toMatchObject({ id: 'a', title: '=HYPERLINK("x")' });
  });

  it('writes nothing when the dialog is cancelled', async () => {
    start('');
    expect(await exportTasks('csv', tasks, profiles)).toBeNull();
  });

  it('passes the refusal of a destination that is not .csv or .json on', async () => {
    outDir = mkdtempSync(join(tmpdir(), 'qm-export-'));
    const destination = join(outDir, 'tasks.txt');
    start(destination);
    await expect(exportTasks('csv', tasks, profiles)).rejects.toBe(
      'Exports are saved as .csv or .json files.',
    );
    expect(existsSync(destination)).toBe(false);
    expect(readdirSync(outDir)).toEqual([]);
  });
});
