// Runs every browser spec against the built page (npm run build first), each file in its own
// process, a few files at once (QUORVANE_BROWSER_JOBS, else one per two cores, two to four):
// each spends most of its time waiting on its browser, so two at once help even on two cores. A file's output is printed whole when it
// ends. A file that fails gets one more run: headless Chromium under a loaded machine can miss a
// deadline, as the window tests can under Xvfb, and a real fault fails both runs.
import { spawn } from 'node:child_process';
import { existsSync, readdirSync } from 'node:fs';
import { availableParallelism } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = fileURLToPath(new URL('.', import.meta.url));
if (!existsSync(fileURLToPath(new URL('../../dist/index.html', import.meta.url)))) {
  console.error('dist/ is missing: run `npm run build` first');
  process.exit(1);
}
const asked = Number.parseInt(process.env.QUORVANE_BROWSER_JOBS ?? '', 10);
const jobs =
  Number.isInteger(asked) && asked > 0
    ? asked
    : Math.min(4, Math.max(2, Math.floor(availableParallelism() / 2)));

const run = (file) =>
  new Promise((resolve) => {
    const child = spawn(process.execPath, ['--test', join(here, file)], {
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const output = [];
    child.stdout.on('data', (d) => output.push(d));
    child.stderr.on('data', (d) => output.push(d));
    child.on('close', (code) => {
      process.stdout.write(Buffer.concat(output));
      resolve(code === 0);
    });
  });

const files = readdirSync(here)
  .filter((f) => f.endsWith('.spec.mjs'))
  .sort();
const failed = [];
const retried = [];
const next = async () => {
  for (let file = files.shift(); file !== undefined; file = files.shift()) {
    if (await run(file)) continue;
    console.error(`${file} failed; running it once more`);
    retried.push(file);
    if (!(await run(file))) failed.push(file);
  }
};
await Promise.all(Array.from({ length: jobs }, next));
// Named again at the end, so a spec that passes only the second time is not lost in the log.
if (retried.length > 0)
  console.error(`browser specs run again after a failure: ${retried.sort().join(', ')}`);
if (failed.length > 0) {
  console.error(`browser specs failed: ${failed.sort().join(', ')}`);
  process.exit(1);
}
