import { defineConfig } from 'vitest/config';

// Benchmarks: run by scripts/bench, never by the test run.
export default defineConfig({
  test: {
    name: 'bench',
    root: __dirname,
    environment: 'node',
    include: ['**/*.bench.test.ts'],
    testTimeout: 600_000,
    hookTimeout: 600_000,
  },
});
