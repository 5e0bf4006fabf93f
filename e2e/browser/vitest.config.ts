import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';

// The browser build of the page in Debian's Chromium; run with --config e2e/browser/vitest.config.ts.
export default defineConfig({
  test: {
    name: 'browser build',
    root: fileURLToPath(new URL('.', import.meta.url)),
    environment: 'node',
    include: ['**/*.e2e.ts'],
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
