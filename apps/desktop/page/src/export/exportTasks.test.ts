import { normalizeTask } from '@quillmark/core';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { exportTasks } from './exportTasks';

const NOW = new Date(2025, 2, 9, 23, 30);
const tasks = [normalizeTask({ id: 'a', title: 'One' }), normalizeTask({ id: 'b', title: 'Two' })];
const profiles = [{ id: 'general', name: 'General' }];

afterEach(() => {
  removeFakeBridge();
  vi.restoreAllMocks();
});

describe('exportTasks in the desktop app', () => {
  it.each([
    ['csv', 'CSV spreadsheet', 'Quillmark-AI-tasks-2025-03-09.csv'],
    ['json', 'JSON', 'Quillmark-AI-tasks-2025-03-09.json'],
  ])('%s: asks the back end to save the text', async (format, filterName, defaultName) => {
    const invoke = installFakeBridge(() => `/home/me/${defaultName}`);
    const result = await exportTasks(format, tasks, profiles, NOW);
    expect(result).toEqual({ destination: `/home/me/${defaultName}`, count: 2 });
    expect(invoke).toHaveBeenCalledTimes(1);
    const [cmd, args] = invoke.mock.calls[0];
    expect(cmd).toBe('export_write_file');
    expect(args).toMatchObject({ format, title: 'Export tasks', filterName, defaultName });
    expect(String(args.content)).toContain('One');
  });

  it('answers null when the save dialog was cancelled', async () => {
    installFakeBridge(() => null);
    expect(await exportTasks('csv', tasks, profiles, NOW)).toBeNull();
  });

  it("passes the back end's failure on", async () => {
    installFakeBridge(() => {
      throw 'Exports are saved as .csv or .json files.';
    });
    await expect(exportTasks('json', [], profiles, NOW)).rejects.toBe(
      'Exports are saved as .csv or .json files.',
    );
  });

  it('refuses a format it does not know, before any call', async () => {
    const invoke = installFakeBridge(() => '/x');
    await expect(exportTasks('xlsx', tasks, profiles, NOW)).rejects.toThrow(
      'Unknown export format: xlsx',
    );
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe('exportTasks in a browser', () => {
  it('downloads the file under its default name', async () => {
    const created: Blob[] = [];
    Object.assign(URL, {
      createObjectURL: vi.fn((blob: Blob) => (created.push(blob), 'blob:export')),
      revokeObjectURL: vi.fn(),
    });
    const clicks: string[] = [];
    vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (
      this: HTMLAnchorElement,
    ) {
      clicks.push(this.download);
    });
    const result = await exportTasks('json', tasks, profiles, NOW);
    expect(result).toEqual({ destination: 'Quillmark-AI-tasks-2025-03-09.json', count: 2 });
    expect(clicks).toEqual(['Quillmark-AI-tasks-2025-03-09.json']);
    expect(created[0].type).toBe('application/json');
    expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:export');
    expect(document.querySelector('a')).toBeNull();
  });
});
