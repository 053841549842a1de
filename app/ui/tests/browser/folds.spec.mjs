import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';
import { startHarness, until } from './harness.mjs';

let h;
before(async () => {
  h = await startHarness();
});
after(async () => {
  await h?.close();
});

test('in the browser preview against its simulated core, the panel lists a fold, which opens in the view, where a task is approved and merged', async () => {
  const page = await h.page({ viewport: { width: 1400, height: 900 } });
  await page.goto(h.base);
  await page.locator('.pane').first().waitFor();
  const foldId = await page.evaluate(async () => {
    const folds = window.__quorvanePreview.folds;
    const [detail] = await folds.create({
      goal: 'Write the parser',
      name: 'Parser',
      repoDir: '/preview/project',
      members: ['claude', 'codex'],
      lead: 'claude',
    });
    await folds.addTask(detail.fold.id, 'Add the parser', 'Parse the input.', null);
    return detail.fold.id;
  });

  await page.keyboard.press('Control+Alt+Shift+KeyF');
  const row = page.locator(`.fold-panel__row[data-fold-id="${foldId}"]`);
  await row.waitFor();
  assert.match(await row.textContent(), /Plan not approved/);
  await row.getByRole('button', { name: /^Open .?Parser.?$/ }).click();
  assert.equal(await page.locator('.fold-panel').count(), 0);

  const view = page.locator(`.fold-view[data-fold-id="${foldId}"]`);
  await view.getByRole('button', { name: 'Approve plan' }).click();
  await until(
    async () => (await view.locator('.fold-view__status').textContent()).includes('Plan approved'),
    'the approval notice',
  );
  await view.locator('.fold-card[data-seq="1"][data-status="open"]').waitFor();

  // The task handed in, as its agent would, shows in review on the next poll.
  await page.evaluate(
    (id) => window.__quorvanePreview.folds.handIn(id, 1, 'codex', 'Parser added.'),
    foldId,
  );
  const card = view.locator('.fold-card[data-seq="1"][data-status="review"]');
  await card.waitFor();
  assert.equal(await view.locator('.fold-column[data-column="waiting"] .fold-card').count(), 1);
  await card.getByRole('button', { name: 'Merge' }).click();
  await view.locator('.fold-card[data-seq="1"][data-status="merged"]').waitFor();
  const status = await view.locator('.fold-view__status').textContent();
  assert.equal(status.replace(/[\u2068\u2069]/g, ''), 'Merged task 1.');
  // All merged: the fold is done and offers to bring its work in.
  await view
    .getByRole('button', { name: /^Bring into .?main/ })
    .first()
    .waitFor();
  assert.deepEqual(page.errors, []);
});

test('in the browser preview against its simulated core, the new-fold dialog walks from a missing goal to a created fold with its panes', async () => {
  const page = await h.page({ viewport: { width: 1400, height: 900 } });
  await page.goto(h.base);
  await page.locator('.pane').first().waitFor();
  await page.evaluate(() => window.dispatchEvent(new CustomEvent('quorvane:fold-new')));
  const dialog = page.locator('.fold-new');
  const problem = dialog.locator('.fold-new__problem');
  await until(
    async () => (await problem.getAttribute('data-problem')) === 'fold-form-need-goal',
    'the goal asked for',
  );
  assert.equal(await dialog.locator('[data-action="create"]').isDisabled(), true);

  await dialog.getByPlaceholder('What should the agents get done?').fill('Write the parser');
  await until(
    async () => (await problem.getAttribute('data-problem')) === 'fold-form-need-member',
    'a member asked for',
  );
  await dialog.locator('[data-agent="claude"] input').check();
  await dialog.locator('[data-agent="codex"] input').check();
  await dialog.locator('[data-agent="codex"] [data-action="another"]').click();
  assert.equal(
    await dialog.locator('[data-agent="codex"] .fold-new__names').textContent(),
    'codex, codex-2',
  );
  await dialog.locator('[data-field="lead"]').selectOption('claude');
  assert.equal(await problem.count(), 0);
  await dialog.getByRole('button', { name: 'Create fold' }).click();

  // Created: the dialog closes, the panel highlights the fold, one tab holds a pane per member.
  await dialog.waitFor({ state: 'detached' });
  await page.locator('.fold-panel__row[data-highlight]').waitFor();
  const tab = await page.evaluate(() => {
    const ws = window.__quorvanePreview.workspace.getState();
    const t = ws.tabs.find((x) => x.name === 'fold: Write the parser');
    const ids = [];
    const walk = (n) => (n.type === 'leaf' ? ids.push(n.pane) : n.children.forEach(walk));
    walk(t.root);
    return { dir: t.root.dir, names: ids.map((id) => ws.panes[id].name) };
  });
  assert.deepEqual(tab, { dir: 'row', names: ['claude', 'codex', 'codex-2'] });
  assert.match(await page.locator('.tabbar').textContent(), /fold: Write the parser/);
  assert.deepEqual(page.errors, []);
});
