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

// A picture whose markup would run script if it were ever put into the page as markup.
const evilSvg =
  'data:image/svg+xml,' +
  encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" onload="top.__ran=1">' +
      '<script>top.__ran=1</script><rect width="64" height="64" fill="red"/></svg>',
  );
const catSvg =
  'data:image/svg+xml,' +
  encodeURIComponent(
    '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><circle cx="32" cy="32" r="30" fill="orange"/></svg>',
  );
// A 44-byte WAV header with no samples: enough for the rules, nothing to hear.
const wav = 'data:audio/wav;base64,UklGRiQAAABXQVZFZm10IBAAAAABAAEAQB8AAIA+AAACABAAZGF0YQAAAAA=';

const code = `export default (qv) => {
  qv.on('app.ready', async () => {
    const drawn = await qv.overlay.show({ items: [
      { id: 'cat', image: ${JSON.stringify(catSvg)}, x: 300, y: 200, w: 64, h: 64, hit: true, label: 'Cat' },
      { id: 'evil', image: ${JSON.stringify(evilSvg)}, x: 500, y: 200, w: 64, h: 64 },
    ] });
    qv.log.info('shown ' + drawn);
  });
  qv.on('overlay.pointer', (e) => qv.log.info('pointer ' + e.type + ' ' + e.item));
  qv.on('overlay.layout', (l) => qv.log.info('layout ' + l.panes.map((p) => p.id).join(',')));
  qv.on('overlay.hidden', (e) => qv.log.info('hidden ' + e.by));
  qv.command('Purr', async () => qv.log.info('sound ' + (await qv.sound.play(${JSON.stringify(wav)}))));
};`;

const fixtures = {
  folders: [
    {
      folder: 'cat',
      manifest: JSON.stringify({
        id: 'acme.cat',
        version: '1.0.0',
        name: 'Cat',
        permissions: ['window.overlay', { 'sound.play': 'to purr' }],
      }),
      code,
      locales: {},
      error: null,
    },
  ],
};

describe('tile overlays, in the browser preview against its simulated core', () => {
  test('an allowed tile draws above the panes, gets its clicks, and the user can hide it', async () => {
    const page = await h.page({ locale: 'en-US', viewport: { width: 1200, height: 800 } });
    await page.addInitScript((given) => {
      window.__quorvanePreviewTiles = given;
    }, fixtures);
    await page.goto(h.base);
    const preview = (fn, arg) => page.evaluate(fn, arg);
    await page.locator('.pane[data-pane-id]').first().waitFor();
    await until(
      () => preview(() => window.__quorvanePreview.tiles.store.getState().loaded),
      'the tiles loaded',
    );
    const logs = () =>
      preview(() =>
        (window.__quorvanePreview.tiles.store.getState().logs['acme.cat'] ?? []).map((l) => l.text),
      );

    // The pending tile is allowed from the tiles page, then started by Reload tiles.
    await preview(() => window.__quorvanePreview.app.getState().setSettingsOpen(true, 'tiles'));
    const card = page.locator('article[data-tile="acme.cat"]');
    assert.equal(await card.getAttribute('data-status'), 'consent');
    await card.getByRole('button', { name: 'Review and allow…' }).click();
    const sheet = page.locator('.tile-consent');
    assert.match(await sheet.textContent(), /Play short sounds .* — to purr/);
    await sheet.getByRole('button', { name: 'Allow' }).click();
    await until(async () => (await card.getAttribute('data-status')) === 'ready', 'allowed');
    await page.getByRole('button', { name: 'Reload tiles' }).click();
    await until(async () => (await logs()).includes('shown true'), 'the scene shown');
    await page.keyboard.press('Escape');
    await page.locator('.settings-sheet').waitFor({ state: 'detached' });

    const layer = page.locator('.tile-overlay');
    const cat = layer.locator('[data-item="cat"]');
    await cat.waitFor();
    assert.equal(await layer.evaluate((el) => getComputedStyle(el).zIndex), '9');
    assert.equal(await layer.evaluate((el) => getComputedStyle(el).pointerEvents), 'none');
    await until(async () => (await logs()).includes('layout p1'), 'the layout with one pane');

    // The picture with script in it is an image and ran nothing.
    const evil = layer.locator('[data-item="evil"]');
    assert.equal(await evil.locator('img').count(), 1);
    assert.equal(await layer.locator('svg, script, iframe, object').count(), 0);
    assert.equal(await preview(() => window.__ran), undefined);

    // Clicks are held back for two seconds after a key press (waited for by the page's state).
    await page.keyboard.press('Shift');
    assert.equal(await cat.getAttribute('data-clickable'), null);
    await cat.waitFor({ state: 'attached' });
    await until(async () => (await cat.getAttribute('data-clickable')) === '', 'clickable again');

    const box = await cat.boundingBox();
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await until(
      async () => (await logs()).includes('pointer click cat'),
      'the click reached the tile',
    );

    // A press on an item that takes no clicks reaches the pane below it.
    const below = await evil.boundingBox();
    const hit = await preview(
      ([x, y]) =>
        document.elementFromPoint(x, y)?.closest('.pane')?.getAttribute('data-pane-id') ?? null,
      [below.x + below.width / 2, below.y + below.height / 2],
    );
    assert.ok(hit, 'a pane lies under the item that takes no clicks');

    await preview(() => window.__quorvanePreview.tiles.runCommand('acme.cat.purr'));
    await until(
      async () => (await logs()).includes('sound true'),
      'the sound handed to the player',
    );

    await preview(() =>
      window.__quorvanePreview.app.getState().setSetting('appearance.tileOverlays', false),
    );
    await layer.waitFor({ state: 'detached' });
    await until(async () => (await logs()).includes('hidden user'), 'the tile told it was hidden');
    await preview(() => window.__quorvanePreview.activity.getState().refreshActivity());
    const actions = await preview(() =>
      window.__quorvanePreview.activity.getState().events.map((e) => [e.action, e.details]),
    );
    assert.deepEqual(
      actions.find(([a]) => a === 'ui.overlays.hidden'),
      ['ui.overlays.hidden', { hidden: true }],
    );
    assert.ok(actions.some(([a, d]) => a === 'ui.tile.overlay' && d.on === true));
    assert.ok(actions.some(([a, d]) => a === 'ui.tile.sound' && d.tile === 'acme.cat'));
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});
