import { defineConfig } from 'vitest/config';

export default defineConfig({
  test: { name: 'markdown-store', environment: 'node', include: ['src/**/*.test.ts'] },
});
