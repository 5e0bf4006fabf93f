import { afterEach, describe, expect, it } from 'vitest';
import { installFakeBridge, removeFakeBridge } from '../testing/fakeBridge';
import { logRendererError } from './logRendererError';
import { openLogFolder } from './openLogFolder';
import { openPrivacyPolicy } from './openPrivacyPolicy';

describe('desktop-only calls', () => {
  afterEach(removeFakeBridge);

  it('yield false outside the desktop app', async () => {
    expect(await openLogFolder()).toBe(false);
    expect(await openPrivacyPolicy()).toBe(false);
  });

  it('call their commands and pass rejections on', async () => {
    const invoke = installFakeBridge((cmd) => {
      if (cmd === 'app_open_privacy_policy') throw new Error('no browser');
      return null;
    });
    expect(await openLogFolder()).toBe(true);
    await expect(openPrivacyPolicy()).rejects.toBe('no browser');
    expect(invoke.mock.calls.map(([cmd]) => cmd)).toEqual([
      'app_open_log_folder',
      'app_open_privacy_policy',
    ]);
  });

  it('log a report and ignore a rejection', async () => {
    const invoke = installFakeBridge(() => {
      throw new Error('log closed');
    });
    logRendererError(null);
    logRendererError({
      message: 'boom',
      at: '2025-03-09T07:05:00.000Z',
      name: 'Error',
      version: '1.1.2',
      source: 'dialog',
      stack: '',
    });
    await Promise.resolve();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke.mock.calls[0][1]).toEqual({
      report: expect.stringContaining(
        'Where: A dialog stopped and was replaced by an error message',
      ),
    });
  });
});
