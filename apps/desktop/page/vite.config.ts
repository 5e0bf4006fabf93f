import { defineConfig } from 'vitest/config';

export default defineConfig({
  base: './',
  oxc: { jsx: { runtime: 'automatic' } },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
  },
  test: {
    name: 'page',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
