import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { startHarness, until } from './harness.mjs';

let h;
before(async () => {
  h = await startHarness();
});
after(async () => {
  await h?.close();
});

async function open() {
  const page = await h.page({ viewport: { width: 1200, height: 800 }, locale: 'en-US' });
  await page.goto(h.base);
  await page.locator('.term__host .xterm').first().waitFor();
  return page;
}

/** The active pane's terminal: its screen text, its block mirror and the store's pane record. */
const pane = (page) =>
  page.evaluate(() => {
    const el = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host');
    const handle = el.quorvanePane;
    const buf = handle.terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buf.length; i++) lines.push(buf.getLine(i).translateToString(true));
    const ws = window.__quorvanePreview.workspace.getState();
    const record = ws.panes[el.dataset.paneTerminal];
    return {
      text: lines.join('\n').trimEnd(),
      phase: handle.mirror.phase,
      blocks: handle.mirror.blocks.map((b) => ({
        command: b.command,
        state: b.state,
        exitCode: b.exitCode,
        blockId: b.blockId,
      })),
      status: record.status,
      exitCode: record.exitCode,
      cwd: record.cwd,
    };
  });

/** Text without the isolation marks Fluent puts around placeables. */
const plain = (text) => text.replace(/[\u2068\u2069]/g, '');

const type = async (page, text) => {
  await page.locator('.panes:not([hidden]) .pane[data-active] .xterm-helper-textarea').focus();
  await page.keyboard.type(text);
};

describe('terminal pane, in the browser preview against its simulated shell and core', () => {
  test('runs echo hi as a block and ends on exit', async () => {
    const page = await open();
    await until(async () => (await pane(page)).text.includes('preview $'), 'prompt');
    const first = await pane(page);
    assert.match(first.text, /^Browser preview: a simulated shell/);
    assert.equal(first.status, 'running');
    assert.equal(first.cwd, '/home/preview');

    await type(page, 'echo hi');
    await page.keyboard.press('Enter');
    await until(async () => (await pane(page)).blocks.length === 1, 'one block');
    const ran = await until(async () => {
      const p = await pane(page);
      return p.blocks[0].state === 'finished' && p.phase === 'input' && p;
    }, 'finished block');
    assert.deepEqual(ran.blocks, [
      { command: 'echo hi', state: 'finished', exitCode: 0, blockId: 'preview-block-1' },
    ]);
    assert.deepEqual(ran.text.split('\n').slice(-2), ['hi', 'preview $']);

    await type(page, 'exit');
    await page.keyboard.press('Enter');
    const ended = await until(async () => {
      const p = await pane(page);
      return p.status === 'exited' && p;
    }, 'exited');
    assert.equal(ended.exitCode, 0);
    assert.equal(
      plain(
        await page
          .locator('.panes:not([hidden]) .pane[data-active] .term__bar[data-kind="exited"] span')
          .textContent(),
      ),
      'The shell exited with code 0.',
    );
    await page
      .locator('.panes:not([hidden]) .pane[data-active] .term__bar button', { hasText: 'Restart' })
      .click();
    await until(async () => (await pane(page)).status === 'running', 'restarted');
    assert.deepEqual(page.errors, []);
  });

  test('a launch input is typed once at the first prompt, not again after a restart', async () => {
    const page = await open();
    await page.evaluate(() =>
      window.__quorvanePreview.workspace.getState().newTab({ input: 'echo typed for you' }),
    );
    const ran = await until(async () => {
      const p = await pane(page);
      return p.blocks.length === 1 && p.phase === 'input' && p;
    }, 'the typed command');
    assert.equal(ran.blocks[0].command, 'echo typed for you');
    await type(page, 'exit');
    await page.keyboard.press('Enter');
    await page
      .locator('.panes:not([hidden]) .pane[data-active] .term__bar button', { hasText: 'Restart' })
      .click();
    await until(async () => (await pane(page)).status === 'running', 'restarted');
    await until(async () => (await pane(page)).phase === 'input', 'prompt');
    assert.equal((await pane(page)).blocks.length, 1);
    assert.deepEqual(page.errors, []);
  });

  test('the find bar highlights matches and closes on Escape', async () => {
    const page = await open();
    await until(async () => (await pane(page)).phase === 'input', 'prompt');
    await type(page, 'echo needle one');
    await page.keyboard.press('Enter');
    await type(page, 'echo needle two');
    await page.keyboard.press('Enter');
    await until(async () => (await pane(page)).blocks.length === 2, 'two blocks');
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('quorvane:find')));
    const input = page.locator('.find__input');
    await input.waitFor();
    await input.fill('needle');
    const status = page.locator('.find__status');
    await until(async () => / of 4$/.test(plain(await status.textContent())), 'four matches');
    await page.locator('.find__toggle', { hasText: '.*' }).click();
    await input.fill('needle (');
    await until(async () => (await status.textContent()) === 'Invalid regular expression', 'bad');
    await input.press('Escape');
    await until(async () => (await page.locator('.find').count()) === 0, 'closed');
    assert.deepEqual(page.errors, []);
  });

  test('a reload replays the saved output below one divider and starts a fresh shell', async () => {
    const page = await open();
    await until(async () => (await pane(page)).phase === 'input', 'prompt');
    await type(page, 'echo before reload');
    await page.keyboard.press('Enter');
    await until(async () => (await pane(page)).blocks.length === 1, 'block');
    for (let round = 0; round < 2; round++) {
      await page.evaluate(() => window.__quorvanePreview.app.getState().reloadWindow());
      await page.locator('.term__host .xterm').first().waitFor();
      await until(
        async () => (await pane(page).catch(() => null))?.phase === 'input',
        'new prompt',
      );
    }
    const { text } = await pane(page);
    assert.equal(text.match(/── Restored from/g)?.length, 1, text);
    assert.equal(text.match(/^before reload$/gm)?.length, 1, text);
    assert.deepEqual(page.errors, []);
  });
});

describe('pane restore, in the browser preview against its simulated shell and core', () => {
  test('a restored program pane waits for Enter, then starts in the profile folder', async () => {
    const page = await h.page({ viewport: { width: 1200, height: 800 }, locale: 'en-US' });
    const snapshot = {
      version: 1,
      savedAt: '2026-01-02T03:04:00.000Z',
      activeTab: 0,
      tabs: [
        {
          root: { type: 'leaf', pane: 'p1' },
          activePane: 'p1',
          zoomed: null,
          panes: {
            p1: {
              launch: { shell: '/usr/bin/python3' },
              title: null,
              scrollback: 'old line\r\n>>> ',
              cwd: '/nowhere/file.txt',
              session: 'gone-1',
            },
          },
        },
      ],
    };
    await page.addInitScript((value) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('quorvane.preview.ui.workspace.snapshot', value);
      }
    }, JSON.stringify(snapshot));
    await page.goto(h.base);
    const bar = page.locator('.term__bar--restored');
    await bar.waitFor();
    const before = await pane(page);
    assert.match(before.text, /^old line\n>>>\s*\n── Restored from/);
    assert.equal(before.status, 'starting');
    await type(page, 'x');
    assert.equal(await bar.count(), 1);
    await page.keyboard.press('Enter');
    await until(async () => (await pane(page)).status === 'running', 'started');
    assert.equal(await bar.count(), 0);
    const details = await page.evaluate(async () => {
      const activity = window.__quorvanePreview.activity.getState();
      await activity.refreshActivity();
      const ev = window.__quorvanePreview.activity
        .getState()
        .events.find((e) => e.action === 'ui.terminal.restore');
      return ev?.details;
    });
    assert.deepEqual(details, { auto: false, folder: 'profile', dividers: 0, session: 'gone' });
    assert.deepEqual(page.errors, []);
  });
});

describe('document viewer, in the browser preview against its simulated core', () => {
  test('opens from the picker event, renders Markdown, switches to raw and keeps tabs', async () => {
    const page = await open();
    await page.evaluate(() => window.dispatchEvent(new CustomEvent('quorvane:viewer-pick')));
    const heading = page.locator('.viewer__markdown h1');
    await heading.waitFor();
    assert.equal(await heading.textContent(), 'Preview document');
    assert.equal(await heading.getAttribute('id'), 'preview-document');

    await page.locator('.viewer [data-mode="raw"]').click();
    await page.locator('.viewer .cm-content').waitFor();
    assert.match(await page.locator('.viewer .cm-content').textContent(), /^# Preview document/);

    await page.evaluate(() =>
      window.__quorvanePreview.viewer.getState().openDocument('/home/preview/notes.txt', 'command'),
    );
    await until(async () => (await page.locator('.viewer__tab').count()) === 2, 'two tabs');
    assert.deepEqual(await page.locator('.viewer__tab-label').allTextContents(), [
      'README.md',
      'notes.txt',
    ]);
    await until(
      async () =>
        (await page.locator('.viewer .cm-content').textContent()) ===
        'Plain text from the browser preview.',
      'plain text',
    );
    await page.locator('.viewer__tab-label', { hasText: 'notes.txt' }).press('Delete');
    await until(async () => (await page.locator('.viewer__tabs').count()) === 0, 'one tab left');
    await page.locator('.viewer [aria-label="Hide viewer"]').click();
    await until(async () => (await page.locator('.viewer').count()) === 0, 'hidden');
    assert.deepEqual(page.errors, []);
  });
});
