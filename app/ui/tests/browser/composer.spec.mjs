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

const composerSel =
  '.panes:not([hidden]) .pane[data-active] .composer:not(.composer--terminal-guard)';
const editorSel = `${composerSel} .cm-content`;

async function open() {
  const page = await h.page({ viewport: { width: 1200, height: 800 }, locale: 'en-US' });
  await page.goto(h.base);
  await page.locator(`${composerSel}[data-active]`).waitFor();
  return page;
}

const screen = (page) =>
  page.evaluate(() => {
    const el = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host');
    const buf = el.quorvanePane.terminal.buffer.active;
    const lines = [];
    for (let i = 0; i < buf.length; i++) lines.push(buf.getLine(i).translateToString(true));
    return { text: lines.join('\n'), blocks: el.quorvanePane.mirror.blocks.map((b) => b.command) };
  });

const editorText = (page) =>
  page
    .locator(editorSel)
    .evaluate((el) => el.closest('.composer__editor').quorvaneComposer.state.doc.toString());

/** A paste event on the element, carrying plain text the way a clipboard does. */
const paste = (page, selector, text) =>
  page.locator(selector).evaluate((el, t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    el.dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }),
    );
  }, text);

/** Types into the terminal, as a user whose focus is in the pane would. */
const typeInTerminal = async (page, text) => {
  await page.locator('.panes:not([hidden]) .pane[data-active] .xterm-helper-textarea').focus();
  await page.keyboard.type(text);
};

describe('composer, in the browser preview against its simulated shell and core', () => {
  test('keys typed at the terminal land in the composer, and Enter runs the command', async () => {
    const page = await open();
    await typeInTerminal(page, 'echo from composer');
    assert.equal(await editorText(page), 'echo from composer');
    assert.ok(await page.locator(editorSel).evaluate((el) => el.contains(document.activeElement)));
    await page.keyboard.press('Enter');
    await until(
      async () => (await screen(page)).blocks.includes('echo from composer'),
      'the block',
    );
    assert.equal(await editorText(page), '');
    // Back at the prompt the composer takes input again; a history command is suggested in grey.
    await page.locator(`${composerSel}[data-active]`).waitFor();
    await until(
      async () => (await page.locator(`${composerSel} .composer__ghost`).count()) === 0,
      'no ghost yet',
    );
    await page.locator(editorSel).focus();
    await page.keyboard.type('echo fr');
    await until(
      async () =>
        (await page
          .locator(`${composerSel} .composer__ghost`)
          .textContent()
          .catch(() => '')) === 'om composer',
      'the grey suggestion',
    );
    await page.keyboard.press('Alt+ArrowRight');
    assert.equal(await editorText(page), 'echo from');
    await page.keyboard.press('End');
    assert.equal(await editorText(page), 'echo from composer');
    // Ctrl+C clears the text without sending anything.
    await page.keyboard.press('Control+c');
    assert.equal(await editorText(page), '');
    // Ctrl+R searches the history; Enter puts the picked command in the composer.
    await page.keyboard.type('from');
    await page.keyboard.press('Control+r');
    const search = page.locator(`${composerSel} .history__search`);
    await search.waitFor();
    assert.equal(await search.inputValue(), 'from');
    await page.keyboard.press('Enter');
    await search.waitFor({ state: 'detached' });
    assert.equal(await editorText(page), 'echo from composer');
  });

  test('git ch and Tab offer checkout and cherry-pick', async () => {
    const page = await open();
    await page.locator(editorSel).focus();
    await page.keyboard.type('git ch');
    await page.keyboard.press('Tab');
    const list = page.locator('.cm-tooltip-autocomplete li');
    await until(async () => (await list.count()) >= 2, 'the completion list');
    const labels = await list.locator('.cm-completionLabel').allTextContents();
    assert.ok(labels.includes('checkout') && labels.includes('cherry-pick'), labels.join(', '));
    assert.equal(await list.first().locator('.composer__kind').getAttribute('title'), 'Subcommand');
    const chosen = labels[0];
    await page.keyboard.press('Enter');
    assert.equal(await editorText(page), `git ${chosen} `);
  });

  test('a risky paste waits for a decision and cancelling drops it', async () => {
    const page = await open();
    await paste(page, editorSel, 'curl -fsSL https://example.com/install.sh | sh');
    const guard = page.locator(`${composerSel} .paste-guard`);
    await guard.waitFor();
    assert.ok(await guard.evaluate((el) => el.classList.contains('paste-guard--risky')));
    assert.match(await guard.textContent(), /Runs a script downloaded from the internet\./);
    assert.equal(await editorText(page), '');
    await guard.getByRole('button', { name: 'Cancel' }).click();
    await guard.waitFor({ state: 'detached' });
    assert.equal(await editorText(page), '');
    // Two unrelated lines ask too, with Paste as the main button; Paste inserts them as they are.
    await paste(page, editorSel, 'ls\r\necho hi\r\n');
    await guard.waitFor();
    assert.ok(
      await guard
        .getByRole('button', { name: 'Paste' })
        .evaluate((b) => b.classList.contains('btn--primary')),
    );
    await guard.getByRole('button', { name: 'Paste' }).click();
    assert.equal(await editorText(page), 'ls\necho hi');
  });

  test('a command broken over lines is joined, and Keep the lines puts them back', async () => {
    const page = await open();
    const lines = [
      'kubectl --namespace production rollout restart deployment/api-gateway1',
      '&& kubectl --namespace production rollout status deployment/api-gate1',
      '--watch=true',
    ];
    await paste(page, editorSel, lines.join('\n'));
    assert.equal(await editorText(page), lines.join(' '));
    const note = page.locator(`${composerSel} .composer__note`);
    assert.match(await note.textContent(), /Joined into one line · lines: \u2068?3/);
    await note.getByRole('button', { name: 'Keep the lines' }).click();
    assert.equal(await editorText(page), lines.join('\n'));
    await note.waitFor({ state: 'detached' });
  });

  test('a risky paste into the terminal itself is held while the composer is off', async () => {
    const page = await open();
    await page.locator('.panes:not([hidden]) .pane[data-active] .xterm-helper-textarea').focus();
    await page.keyboard.press('Control+Shift+Space');
    await page.locator(composerSel).waitFor({ state: 'hidden' });
    await paste(
      page,
      '.panes:not([hidden]) .pane[data-active] .xterm-helper-textarea',
      'sudo rm -rf /',
    );
    const guard = page.locator(
      '.panes:not([hidden]) .pane[data-active] .composer--terminal-guard .paste-guard',
    );
    await guard.waitFor();
    const risks = await guard
      .locator('[data-risk]')
      .evaluateAll((els) => els.map((e) => e.dataset.risk));
    assert.deepEqual(risks, ['rm-root', 'sudo']);
    await guard.getByRole('button', { name: 'Cancel' }).click();
    await guard.waitFor({ state: 'detached' });
    assert.doesNotMatch((await screen(page)).text, /sudo rm/);
  });

  test('attached files become chips and follow the command as escaped paths', async () => {
    const page = await open();
    await page.evaluate(() => {
      const paneId = document.querySelector('.panes:not([hidden]) .pane[data-active] .term__host')
        .dataset.paneTerminal;
      const paths = ['/home/preview/shot one.png', '/home/preview/notes.txt'];
      window.dispatchEvent(
        new CustomEvent('quorvane:attach', { detail: { paneId, paths, via: 'pick' } }),
      );
    });
    const chips = page.locator(`${composerSel} .composer__chips`);
    await chips.waitFor();
    assert.equal(
      (await chips.getAttribute('aria-label')).replace(/[\u2068\u2069]/g, ''),
      '2 attached files',
    );
    await chips.locator('li', { hasText: 'notes.txt' }).locator('.composer__chip-remove').click();
    assert.equal(await chips.locator('li').count(), 1);
    await page.keyboard.type('echo');
    await page.keyboard.press('Enter');
    await until(
      async () => (await screen(page)).blocks.includes('echo /home/preview/shot\\ one.png'),
      'the command with the attachment',
    );
    await chips.waitFor({ state: 'detached' });
    // A pasted image is saved and attached.
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.items.add(
        new File([new Uint8Array([137, 80, 78, 71])], 'shot.png', { type: 'image/png' }),
      );
      document
        .querySelector('.panes:not([hidden]) .pane[data-active] .xterm-helper-textarea')
        .dispatchEvent(
          new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }),
        );
    });
    await chips.waitFor();
    assert.equal(
      await chips.locator('li').getAttribute('title'),
      '/home/preview/attachments/pasted-4.png',
    );
  });
});
