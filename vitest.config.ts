import { readdirSync } from 'node:fs';
import { defineConfig } from 'vitest/config';

// The task model and file format depend on the local calendar, so their suites run once per
// time zone below; every other workspace runs once in its own environment.
const TIME_ZONES = ['UTC', 'Europe/Berlin', 'America/Sao_Paulo'];
const ZONED_PACKAGES = ['core', 'markdown-store'];
const OTHER_PACKAGES = readdirSync(new URL('./packages', import.meta.url), { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && !ZONED_PACKAGES.includes(entry.name))
  .map((entry) => `packages/${entry.name}`);

export default defineConfig({
  test: {
    projects: [
      'apps/desktop/page',
      ...OTHER_PACKAGES,
      ...ZONED_PACKAGES.flatMap((pkg) =>
        TIME_ZONES.map((zone) => ({
          extends: `./packages/${pkg}/vitest.config.ts`,
          test: { name: `${pkg} ${zone}`, root: `./packages/${pkg}`, env: { TZ: zone } },
        })),
      ),
    ],
  },
});
