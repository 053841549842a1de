import { readdirSync } from 'node:fs';
import js from '@eslint/js';
import globals from 'globals';
import importX, { createNodeResolver } from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

// The page's layers, lowest first: lib, bridge, features, app. A feature is used by others only
// through its index.ts; what else is in its folder is its own.
const features = readdirSync(new URL('./src/features', import.meta.url), { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

const layerZones = [
  { target: 'src/lib/**', from: ['src/bridge/**', 'src/features/**', 'src/app/**', 'src/*.tsx'] },
  { target: 'src/bridge/**', from: ['src/features/**', 'src/app/**', 'src/*.tsx'] },
  { target: 'src/features/**', from: ['src/app/**', 'src/*.tsx'] },
  ...features.map((feature) => ({
    target: `src/features/${feature}/**`,
    from: 'src/features/**',
    except: [`src/features/${feature}/**`, 'src/features/*/index.ts'],
    message: 'Another feature is reached through its index.ts.',
  })),
  {
    target: ['src/app/**', 'src/*.tsx'],
    from: 'src/features/**',
    except: ['src/features/*/index.ts'],
    message: 'A feature is reached through its index.ts.',
  },
];

export default tseslint.config(
  { ignores: ['dist', 'node_modules'] },
  {
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    files: ['**/*.{ts,tsx,js,mjs}'],
    languageOptions: {
      ecmaVersion: 2022,
      globals: { ...globals.browser, ...globals.node },
    },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      ...reactHooks.configs.recommended.rules,
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  {
    files: ['src/**/*.{ts,tsx}', 'tests/**/*.{ts,tsx}'],
    plugins: { 'import-x': importX },
    settings: {
      'import-x/extensions': ['.ts', '.tsx', '.js', '.mjs'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import-x/resolver-next': [
        createNodeResolver({ extensions: ['.ts', '.tsx', '.js', '.mjs', '.json'] }),
      ],
    },
    rules: {
      'import-x/no-restricted-paths': ['error', { zones: layerZones }],
      'import-x/no-cycle': ['error', { ignoreExternal: true, includeTypes: true }],
      'import-x/no-duplicates': 'error',
    },
  },
  {
    // The tile runtime is script text placed in front of each tile's code, which calls it there.
    files: ['src/features/tiles/tileRuntime.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.worker } },
    rules: {
      '@typescript-eslint/no-unused-vars': ['error', { varsIgnorePattern: '^tileRuntime$' }],
    },
  },
);
