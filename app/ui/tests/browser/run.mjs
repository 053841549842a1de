// Runs every browser spec against the built page, each file in its own process, a few files at
// once (QUORVANE_BROWSER_JOBS, else one per two cores, two to four): each spends most of its time
// waiting on its browser, so two at once help even on two cores. A file's output is printed whole
// when it ends. A file that fails fails the run, never run again: a fault that shows every other
// run is a fault. The files that failed are named at the end, each with its first failure, so they
// are not lost in the log.
import { spawn } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { availableParallelism, tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { uiBuildFolder } from '../../build-folder.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
// The page the specs serve, where vite preview finds it as the build wrote it.
const built = join(uiBuildFolder(), 'dist');
if (!existsSync(join(built, 'index.html'))) {
  console.error(
    `no built page in ${built}: run \`npm run build\` (it writes there), or set QUORVANE_UI_BUILD ` +
      "to the folder holding the dist/ of a built page (a build tree's app/ui)",
  );
  process.exit(1);
}
const asked = Number.parseInt(process.env.QUORVANE_BROWSER_JOBS ?? '', 10);
const jobs =
  Number.isInteger(asked) && asked > 0
    ? asked
    : Math.min(4, Math.max(2, Math.floor(availableParallelism() / 2)));

const scratch = mkdtempSync(join(tmpdir(), 'quorvane-browser-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));

// The first failure of a file that did not pass, as its reporter wrote it: a test's name and
// error, or how the file's process ended and the last lines it printed.
const firstFailure = (file, code, signal) => {
  let failure;
  try {
    failure = JSON.parse(readFileSync(join(scratch, `${file}.json`), 'utf8'));
  } catch {
    return `ended with ${signal ?? `status ${code}`} before any test failed`;
  }
  const { name, line, message, ended, printed } = failure;
  if (ended !== null) return `ended with ${ended}:\n    ${printed.join('\n    ')}`;
  return `${name} (line ${line}): ${message
    .split('\n')
    .filter((l) => l.trim())
    .slice(0, 6)
    .join('\n    ')}`;
};

// Resolves to null when the file passed, else to its first failure.
const run = (file) =>
  new Promise((resolve) => {
    const child = spawn(
      process.execPath,
      [
        '--test',
        '--test-reporter=spec',
        '--test-reporter-destination=stdout',
        `--test-reporter=${join(here, 'firstFailure.mjs')}`,
        `--test-reporter-destination=${join(scratch, `${file}.json`)}`,
        join(here, file),
      ],
      { stdio: ['ignore', 'pipe', 'pipe'] },
    );
    const output = [];
    child.stdout.on('data', (d) => output.push(d));
    child.stderr.on('data', (d) => output.push(d));
    child.on('close', (code, signal) => {
      process.stdout.write(Buffer.concat(output));
      resolve(code === 0 ? null : firstFailure(file, code, signal));
    });
  });

const files = readdirSync(here)
  .filter((f) => f.endsWith('.spec.mjs'))
  .sort();
const failed = new Map();
const next = async () => {
  for (let file = files.shift(); file !== undefined; file = files.shift()) {
    const failure = await run(file);
    if (failure !== null) failed.set(file, failure);
  }
};
await Promise.all(Array.from({ length: jobs }, next));
if (failed.size > 0) {
  console.error('\nbrowser specs failed:');
  for (const file of [...failed.keys()].sort()) console.error(`  ${file}: ${failed.get(file)}`);
  process.exit(1);
}
