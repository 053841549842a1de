import { readFileSync } from 'node:fs';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { uiBuildFolder } from './build-folder.mjs';
import { helpPoolPlugin } from './help/pool.mjs';
import { lookedUpFamilies } from './src/features/theme/fontFamilies';

// The window shell looks up which of the font tokens' families are installed while the page
// loads, and hands the answer to the page before its first layout; this file names them.
function fontFamiliesPlugin(): Plugin {
  const sheet = fileURLToPath(new URL('./src/styles/tokens.css', import.meta.url));
  return {
    name: 'quorvane-font-families',
    apply: 'build',
    generateBundle() {
      this.emitFile({
        type: 'asset',
        fileName: 'font-families.json',
        source: JSON.stringify(lookedUpFamilies(readFileSync(sheet, 'utf8'))),
      });
    },
  };
}

// The build writes into a build tree, never the source tree (see build-folder.mjs).
const out = uiBuildFolder();

// The window shell injects the page's half of its bridge as a user script before the page loads:
// one classic script with everything it needs, no module and no chunk.
const bootstrap = defineConfig({
  build: {
    outDir: join(out, 'bootstrap'),
    emptyOutDir: true,
    copyPublicDir: false,
    minify: false,
    sourcemap: false,
    rolldownOptions: {
      input: fileURLToPath(new URL('./src/bridge/bootstrap/main.ts', import.meta.url)),
      output: { format: 'iife', entryFileNames: 'bootstrap.js', strict: true },
    },
  },
});

// The page is served by the desktop program from its own URI scheme under a content-security
// policy without 'unsafe-inline' or 'unsafe-eval': the build must emit one script module, one
// style sheet and plain chunks, and nothing inline.
const page = defineConfig({
  plugins: [react(), helpPoolPlugin(), fontFamiliesPlugin()],
  resolve: {
    alias: {
      // The settings registry is owned by the core; the interface reads the same file.
      '@registry': fileURLToPath(new URL('../../core/settings/registry.json', import.meta.url)),
    },
  },
  build: {
    outDir: join(out, 'dist'),
    emptyOutDir: true,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    assetsInlineLimit: 0,
    sourcemap: false,
    rolldownOptions: {
      output: {
        codeSplitting: {
          // A locale's catalog files load together, as one chunk named after the locale; English's
          // stay in the first chunk.
          groups: [
            {
              test: /[\\/]ui[\\/]locales[\\/](?!en[\\/])[^\\/]+[\\/][^\\/]+\.ftl/,
              name: (id: string) =>
                `catalog-${/[\\/]ui[\\/]locales[\\/]([^\\/]+)[\\/]/.exec(id)![1]}`,
            },
          ],
        },
      },
    },
  },
  preview: { host: '127.0.0.1', strictPort: false },
  test: {
    include: ['tests/unit/**/*.test.{ts,tsx}'],
    environment: 'jsdom',
    restoreMocks: true,
    // The page loads a locale's catalog when it is shown; tests format any locale at once.
    setupFiles: ['tests/unit/setup.ts', 'tests/unit/catalogsSetup.ts'],
    // Style sheets are empty in tests, but the page reads the font tokens' text from this one.
    css: { include: [/src\/styles\/tokens\.css/] },
    // jsdom tests that mount the whole shell take seconds on a loaded build machine.
    testTimeout: 30_000,
  },
});

export default defineConfig(({ mode }) => (mode === 'bootstrap' ? bootstrap : page));
