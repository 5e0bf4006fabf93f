import { isDesktopApp } from './bridge';

interface NavigatorPlatform {
  platform?: unknown;
  userAgent?: unknown;
}

function defaultNavigator(): NavigatorPlatform | null {
  return typeof navigator === 'undefined' ? null : navigator;
}

function platformTest(nav: NavigatorPlatform | null, prefix: string, agentMark: string): boolean {
  if (!isDesktopApp() || !nav) return false;
  const platform = typeof nav.platform === 'string' ? nav.platform : '';
  const agent = typeof nav.userAgent === 'string' ? nav.userAgent : '';
  return platform.startsWith(prefix) || agent.includes(agentMark);
}

export function isMacPlatform(nav: NavigatorPlatform | null = defaultNavigator()): boolean {
  return platformTest(nav, 'Mac', 'Macintosh');
}

export function isWindowsPlatform(nav: NavigatorPlatform | null = defaultNavigator()): boolean {
  return platformTest(nav, 'Win', 'Windows NT');
}
