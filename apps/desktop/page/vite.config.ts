import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vitest/config';
import { thirdPartyNotices } from './vite/thirdPartyNotices.ts';

const pageDir = fileURLToPath(new URL('.', import.meta.url));

export default defineConfig({
  base: './',
  oxc: { jsx: { runtime: 'automatic' } },
  plugins: [thirdPartyNotices(pageDir)],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    rollupOptions: {
      preserveEntrySignatures: 'exports-only',
      // The notices module is built beside the page and imported only on demand.
      input: {
        index: fileURLToPath(new URL('./index.html', import.meta.url)),
        thirdPartyNotices: fileURLToPath(
          new URL('./src/notices/thirdPartyNotices.ts', import.meta.url),
        ),
      },
      // React (with its scheduler) in a chunk of its own: it changes only with the lock file,
      // and neither part comes near the size at which Vite warns.
      output: {
        codeSplitting: {
          groups: [
            { name: 'react', test: /[\\/]node_modules[\\/](react|react-dom|scheduler)[\\/]/ },
          ],
        },
      },
    },
  },
  test: {
    name: 'page',
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
  },
});
