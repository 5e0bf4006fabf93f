import { defineConfig } from 'vitest/config';

// The task model and file format depend on the local calendar, so their suites run once per
// time zone below; every other workspace runs once in its own environment.
const TIME_ZONES = ['UTC', 'Europe/Berlin', 'America/Sao_Paulo'];
const ZONED_PACKAGES = ['core', 'markdown-store'];

export default defineConfig({
  test: {
    projects: [
      'apps/desktop/page',
      ...ZONED_PACKAGES.flatMap((pkg) =>
        TIME_ZONES.map((zone) => ({
          extends: `./packages/${pkg}/vitest.config.ts`,
          test: { name: `${pkg} ${zone}`, root: `./packages/${pkg}`, env: { TZ: zone } },
        })),
      ),
    ],
  },
});
