import { expect, it } from 'vitest';

it('runs in the time zone it was given', () => {
  const env = (globalThis as { process?: { env: Record<string, string | undefined> } }).process;
  const zone = env?.env.TZ;
  if (zone) expect(Intl.DateTimeFormat().resolvedOptions().timeZone).toBe(zone);
  if (zone === 'America/Sao_Paulo') expect(new Date(2024, 0, 1).getTimezoneOffset()).toBe(180);
  if (zone === 'Europe/Berlin') expect(new Date(2024, 0, 1).getTimezoneOffset()).toBe(-60);
});
