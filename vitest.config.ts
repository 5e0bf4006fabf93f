import { readdirSync } from 'node:fs';
import { configDefaults, defineConfig } from 'vitest/config';

// The task model, the file format and the page's date reading depend on the local calendar, so
// their suites run once per time zone below; everything else runs once in its own environment.
const TIME_ZONES = ['UTC', 'Europe/Berlin', 'America/Sao_Paulo'];
const ZONED_PACKAGES = ['core', 'markdown-store'];
const OTHER_PACKAGES = readdirSync(new URL('./packages', import.meta.url), { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && !ZONED_PACKAGES.includes(entry.name))
  .map((entry) => `packages/${entry.name}`);

export default defineConfig({
  test: {
    projects: [
      {
        extends: './apps/desktop/page/vite.config.ts',
        test: {
          root: './apps/desktop/page',
          exclude: [...configDefaults.exclude, 'src/ai/**/*.test.ts'],
        },
      },
      ...TIME_ZONES.map((zone) => ({
        test: {
          name: `page ai ${zone}`,
          root: './apps/desktop/page',
          environment: 'node',
          include: ['src/ai/**/*.test.ts'],
          env: { TZ: zone },
        },
      })),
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
