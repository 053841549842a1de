// Runs every browser spec against the built page (npm run build first), each file in its own
// process. A file that fails gets one more run: headless Chromium under a loaded machine can miss
// a deadline, as the window tests can under Xvfb, and a real fault fails both runs.
import { spawnSync } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
if (!existsSync(fileURLToPath(new URL('../../dist/index.html', import.meta.url)))) {
  console.error('dist/ is missing: run `npm run build` first');
  process.exit(1);
}
const failed = [];
for (const file of readdirSync(here)
  .filter((f) => f.endsWith('.spec.mjs'))
  .sort()) {
  const run = () =>
    spawnSync(process.execPath, ['--test', join(here, file)], { stdio: 'inherit' }).status === 0;
  if (run()) continue;
  console.error(`${file} failed; running it once more`);
  if (!run()) failed.push(file);
}
if (failed.length > 0) {
  console.error(`browser specs failed: ${failed.join(', ')}`);
  process.exit(1);
}
