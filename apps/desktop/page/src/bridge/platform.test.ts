import { afterEach, describe, expect, it } from 'vitest';
import { appVersion } from './appVersion';
import { isMacPlatform, isWindowsPlatform } from './platform';
import { MARKER_KEY } from './shellBridge';

const host = globalThis as Record<string, unknown>;

describe('platform tests', () => {
  afterEach(() => {
    delete host[MARKER_KEY];
  });

  it('need the desktop shell', () => {
    expect(isMacPlatform({ platform: 'MacIntel' })).toBe(false);
    expect(isWindowsPlatform({ platform: 'Win32' })).toBe(false);
  });

  it.each([
    [{ platform: 'Win32' }, false, true],
    [{ userAgent: 'Mozilla/5.0 (Windows NT 10.0)' }, false, true],
    [{ platform: 'MacIntel' }, true, false],
    [{ platform: 'Linux x86_64', userAgent: 'Mozilla/5.0 (X11; Linux x86_64)' }, false, false],
    [null, false, false],
  ])('inside the shell, %j is mac %s and windows %s', (nav, mac, windows) => {
    host[MARKER_KEY] = true;
    expect(isMacPlatform(nav)).toBe(mac);
    expect(isWindowsPlatform(nav)).toBe(windows);
  });
});

describe('appVersion', () => {
  it('is the page package version', () => {
    expect(appVersion).toBe('1.1.2');
  });
});
