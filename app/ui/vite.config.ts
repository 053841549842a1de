import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { fileURLToPath } from 'node:url';
import { helpPoolPlugin } from './help/pool.mjs';

// The page is served by the desktop program from its own URI scheme under a content-security
// policy without 'unsafe-inline' or 'unsafe-eval': the build must emit one script module, one
// style sheet and plain chunks, and nothing inline.
export default defineConfig({
  plugins: [react(), helpPoolPlugin()],
  resolve: {
    alias: {
      // The settings registry is owned by the core; the interface reads the same file.
      '@registry': fileURLToPath(new URL('../../core/settings/registry.json', import.meta.url)),
    },
  },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    sourcemap: false,
  },
  preview: { host: '127.0.0.1', strictPort: false },
  test: {
    include: ['tests/unit/**/*.test.{ts,tsx}'],
    environment: 'jsdom',
    restoreMocks: true,
    // jsdom tests that mount the whole shell take seconds on a loaded build machine.
    testTimeout: 30_000,
  },
});
