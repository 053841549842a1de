// Runs every browser spec in one process against the built page (npm run build first).
import { existsSync, readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
if (!existsSync(fileURLToPath(new URL('../../dist/index.html', import.meta.url)))) {
  console.error('dist/ is missing: run `npm run build` first');
  process.exit(1);
}
for (const file of readdirSync(here)
  .filter((f) => f.endsWith('.spec.mjs'))
  .sort()) {
  await import(`./${file}`);
}
