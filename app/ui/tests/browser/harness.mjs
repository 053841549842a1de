// Serves the built page with `vite preview` on a free local port and drives Debian's chromium
// through playwright-core. Nothing is downloaded: the browser is the system's.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = fileURLToPath(new URL('../../', import.meta.url));
const chromiumPath = process.env.QUORVANE_CHROMIUM ?? '/usr/bin/chromium';

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForHttp(url, deadlineMs) {
  const until = Date.now() + deadlineMs;
  let last;
  while (Date.now() < until) {
    try {
      const res = await fetch(url);
      if (res.ok) return;
      last = new Error(`HTTP ${res.status}`);
    } catch (error) {
      last = error;
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error(`preview server did not answer at ${url}: ${last}`);
}

async function launch() {
  const port = await freePort();
  const vite = join(root, 'node_modules', 'vite', 'bin', 'vite.js');
  // Without vite's lock, which refuses a second preview of this folder: specs run side by side,
  // each on a port of its own.
  const server = spawn(
    process.execPath,
    [
      vite,
      'preview',
      '--host',
      '127.0.0.1',
      '--port',
      String(port),
      '--strictPort',
      '--bypass-lock',
    ],
    { cwd: root, stdio: ['ignore', 'pipe', 'pipe'] },
  );
  let output = '';
  server.stdout.on('data', (d) => (output += d));
  server.stderr.on('data', (d) => (output += d));
  const base = `http://127.0.0.1:${port}/`;
  try {
    // A loaded machine may take a while to start Node and Vite.
    await waitForHttp(base, 60_000);
  } catch (error) {
    server.kill();
    throw new Error(`${error.message}\n${output}`, { cause: error });
  }
  // playwright starts the browser on a fresh temporary profile of its own each launch.
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
  return {
    base,
    browser,
    /** A fresh page in its own context (own local storage), collecting page errors. */
    async page(options = {}) {
      const context = await browser.newContext(options);
      // Playwright's 30 s for a navigation or an action is short on a loaded machine.
      context.setDefaultTimeout(90_000);
      const page = await context.newPage();
      const errors = [];
      page.on('pageerror', (e) => errors.push(e));
      page.on('console', (m) => {
        // The browser asks every origin for a favicon; the page has none to give.
        if (m.type() === 'error' && !m.location().url.endsWith('/favicon.ico')) {
          errors.push(new Error(m.text()));
        }
      });
      page.errors = errors;
      return page;
    },
    async close() {
      await browser.close();
      server.kill();
    },
  };
}

let shared = null;
let users = 0;

/** One preview server and browser for all specs of the run; closed when the last user closes. */
export async function startHarness() {
  users++;
  shared ??= launch();
  const h = await shared;
  return {
    ...h,
    async close() {
      if (--users === 0) await h.close();
    },
  };
}

/**
 * Polls `check` until it returns a truthy value or the deadline passes. The deadline only bounds
 * a real fault: beside CTest's window tests a page can take a minute to load its tiles.
 */
export async function until(check, what, deadlineMs = 60_000) {
  const end = Date.now() + deadlineMs;
  let last;
  while (Date.now() < end) {
    last = await check();
    if (last) return last;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`timed out waiting for ${what} (last: ${JSON.stringify(last)})`);
}
