import { act, render } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, test, vi } from 'vitest';
import type { CoreClient } from '../../../../src/bridge/core';
import { createPreviewCore } from '../../../../src/bridge/previewCore';
import type { AuditEvent, ExportReport, VerifyReport } from '../../../../src/bridge/types';
import {
  ActivityDrawer,
  ActivityStoreProvider,
  createActivityStore,
} from '../../../../src/features/activity';
import { AppStoreProvider, createAppStore } from '../../../../src/features/app-store';
import { I18nProvider } from '../../../../src/features/i18n';
import { memoryStorage } from '../../../../src/lib/storage';

afterEach(() => {
  vi.unstubAllEnvs();
  document.body.innerHTML = '';
});

/** The drawer over the preview core, with some of the core's calls replaced by the test. */
function mount(overrides: Partial<CoreClient> = {}, locale = 'en') {
  const core = {
    ...createPreviewCore({ storage: memoryStorage(), download: () => {} }),
    ...overrides,
  };
  const app = createAppStore({
    core,
    storage: memoryStorage(),
    apply: () => {},
    applyName: () => {},
    prefersDark: () => false,
    watchSystem: () => () => {},
  });
  const activity = createActivityStore({
    client: core,
    record: (request) => app.getState().record(request),
    watchAudit: (watcher) => app.getState().watchAudit(watcher),
  });
  const user = userEvent.setup();
  const { container: host } = render(
    <AppStoreProvider store={app}>
      <ActivityStoreProvider store={activity}>
        <I18nProvider locale={locale}>
          <ActivityDrawer />
        </I18nProvider>
      </ActivityStoreProvider>
    </AppStoreProvider>,
  );
  const plain = (el: Element | null) => (el?.textContent ?? '').replace(/[\u2068\u2069]/g, '');
  const q = (selector: string) => host.querySelector(selector);
  return {
    app,
    activity,
    core,
    host,
    open: () => act(() => activity.getState().setActivityOpen(true)),
    close: () => act(() => activity.getState().setActivityOpen(false)),
    click: (selector: string) => user.click(q(selector)!),
    chip: (which: 'verify' | 'export') => {
      const chip = q(`[data-status="${which}"] .chip`);
      return chip ? { className: chip.className, text: plain(chip) } : null;
    },
    actions: () => [...host.querySelectorAll('.event__action')].map((e) => e.textContent),
  };
}

const report = (total: number, brokenAt: number | null): VerifyReport => ({
  total,
  intact: brokenAt === null,
  firstBrokenSeq: brokenAt,
  firstBrokenId: brokenAt === null ? null : `id-${brokenAt}`,
  head: 'sha256:' + 'a'.repeat(64),
});

const event = (seq: number, fields: Partial<AuditEvent> = {}): AuditEvent => ({
  seq,
  id: `e${seq}`,
  ts: '2026-03-04T05:06:07.000Z',
  actor: { type: 'user', id: 'local' },
  action: 'ui.test',
  target: null,
  outcome: 'success',
  workspaceId: null,
  sessionId: null,
  details: {},
  prevHash: 'x',
  hash: 'y',
  ...fields,
});

describe('ActivityDrawer', () => {
  test('is absent while closed; opening records the open first, then lists it on top', async () => {
    const d = mount();
    expect(d.host.querySelector('aside')).toBeNull();
    await d.open();
    const aside = d.host.querySelector('aside.drawer')!;
    const heading = document.getElementById(aside.getAttribute('aria-labelledby')!);
    expect(heading?.textContent).toBe('Activity');
    expect(d.actions()[0]).toBe('ui.activity.open');
    expect(d.host.querySelector('.event__actor')?.textContent).toBe('You');
    expect(d.host.querySelector('.drawer__note')?.textContent).toMatch(/^Browser preview/);

    await d.click('[aria-label="Close activity"]');
    expect(d.host.querySelector('aside')).toBeNull();
    const log = (await d.core.recentAudit(5)).map((e) => e.action);
    expect(log.slice(0, 2)).toEqual(['ui.activity.close', 'ui.activity.open']);
  });

  test('an empty listing shows the empty note; each item has its time, action and actor', async () => {
    const events = [
      event(4, { actor: { type: 'tile', id: 'privacy-screen' }, action: 'tile.enable' }),
      event(3, { actor: { type: 'agent', id: 'claude' } }),
      event(2, { actor: { type: 'system', id: 'quorvane' } }),
      event(1, { ts: 'not a time' }),
    ];
    let listing: AuditEvent[] = [];
    const d = mount({ recentAudit: async () => listing });
    await d.open();
    expect(d.host.querySelector('.drawer__list')).toBeNull();
    expect([...d.host.querySelectorAll('.drawer__note')].map((n) => n.textContent)).toContain(
      'No activity yet.',
    );

    listing = events;
    await act(() => d.activity.getState().refreshActivity());
    const items = [...d.host.querySelectorAll('.drawer__list > li.event')];
    expect(items.map((li) => li.querySelector('.event__actor')?.textContent)).toEqual([
      'Tile',
      'Agent',
      'Quorvane',
      'You',
    ]);
    const times = items.map((li) => li.querySelector('time.event__time')!);
    expect(times[0].getAttribute('datetime')).toBe('2026-03-04T05:06:07.000Z');
    // Medium time style: hours, minutes and seconds, no date.
    expect(times[0].textContent).toMatch(/^\d{1,2}:\d{2}:\d{2}/);
    expect(times[0].textContent).not.toMatch(/2026/);
    // A time that is not a date is shown as stored instead of breaking the list.
    expect(times[3].textContent).toBe('not a time');
    expect(d.actions()[0]).toBe('tile.enable');
  });

  test.each([
    ['en', /^5:06:07\sAM$/],
    ['ar-XB', /^5:06:07\sAM$/],
    ['de', /^05:06:07$/],
  ])('in %s an event at 05:06:07 UTC shows its time as %s', async (locale, shown) => {
    vi.stubEnv('TZ', 'UTC');
    const d = mount({ recentAudit: async () => [event(1)] }, locale);
    await d.open();
    expect(d.host.querySelector('.event__time')?.textContent).toMatch(shown);
  });

  test.each([
    [report(42, null), 'chip--success', 'Chain intact · 42 events', 'success'],
    [report(1, null), 'chip--success', 'Chain intact · 1 event', 'success'],
    [report(42, 17), 'chip--error', 'Chain broken at event 17', 'error'],
  ])('verification %#: chip and its record', async (answer, tone, text, outcome) => {
    const d = mount({ verifyAudit: async () => answer });
    await d.open();
    await d.click('[data-action="verify"]');
    expect(d.chip('verify')).toEqual({ className: `chip ${tone}`, text });
    const [top] = await d.core.recentAudit(1);
    expect(top).toMatchObject({
      action: 'ui.audit.verify',
      outcome,
      details: { total: answer.total, intact: answer.intact },
    });
    expect(d.actions()[0]).toBe('ui.audit.verify');
  });

  test('a verification that fails says the chain could not be verified, even after an intact one', async () => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => {});
    let fail = false;
    const d = mount({
      verifyAudit: async () => {
        if (fail)
          throw { code: 'invalid-input', message: 'invalid input: event 3: bad actor type' };
        return report(9, null);
      },
    });
    await d.open();
    await d.click('[data-action="verify"]');
    expect(d.chip('verify')?.className).toBe('chip chip--success');

    fail = true;
    await d.click('[data-action="verify"]');
    expect(d.chip('verify')).toEqual({
      className: 'chip chip--error',
      text: 'The chain could not be verified: invalid input: event 3: bad actor type',
    });
    expect(d.host.querySelectorAll('.chip--success')).toHaveLength(0);
    expect(errors).toHaveBeenCalledWith('[audit] verification failed', expect.anything());

    // Closing forgets the failure as it forgets a report.
    await d.close();
    await d.open();
    expect(d.chip('verify')).toBeNull();
  });

  test.each<
    [string, () => Promise<ExportReport | null>, { className: string; text: string } | null]
  >([
    [
      'intact',
      async () => ({ count: 12, intact: true, firstBrokenSeq: null, fileName: 'log.jsonl' }),
      { className: 'chip chip--success', text: 'Saved 12 events to log.jsonl' },
    ],
    [
      'broken',
      async () => ({ count: 30, intact: false, firstBrokenSeq: 17, fileName: 'log.jsonl' }),
      {
        className: 'chip chip--error',
        text: 'Saved to log.jsonl, but the chain is broken at event 17',
      },
    ],
    [
      'failed',
      async () => {
        throw { code: 'io', message: 'io error: Permission denied' };
      },
      { className: 'chip chip--error', text: 'Export failed: io error: Permission denied' },
    ],
    ['cancelled', async () => null, null],
  ])('export %s: chip, and the list refreshed', async (_, exportAudit, chip) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const recentAudit = vi.fn(async () => [event(1)]);
    const d = mount({ exportAudit, recentAudit });
    await d.open();
    const listings = recentAudit.mock.calls.length;
    await d.click('[data-action="export"]');
    expect(d.chip('export')).toEqual(chip);
    expect(recentAudit.mock.calls.length).toBeGreaterThan(listings);
  });

  test('the export button is disabled and says so while busy; reopening shows neither chip', async () => {
    let finish: (r: ExportReport) => void = () => {};
    const exportAudit = vi.fn(() => new Promise<ExportReport>((resolve) => (finish = resolve)));
    const d = mount({ exportAudit });
    await d.open();
    await d.click('[data-action="export"]');
    const button = d.host.querySelector<HTMLButtonElement>('[data-action="export"]')!;
    expect(button.disabled).toBe(true);
    expect(button.textContent).toBe('Exporting…');
    expect(d.chip('export')).toBeNull();
    await act(async () => finish({ count: 1, intact: true, firstBrokenSeq: null, fileName: 'a' }));
    expect(button.disabled).toBe(false);
    expect(button.textContent).toBe('Export…');
    await d.click('[data-action="verify"]');
    expect(d.chip('export')?.text).toBe('Saved 1 event to a');
    expect(d.chip('verify')).not.toBeNull();

    await d.close();
    await d.open();
    expect(d.chip('verify')).toBeNull();
    expect(d.chip('export')).toBeNull();
  });

  test('an answer that arrives after the drawer was closed does not bring a chip back', async () => {
    let answer: (r: VerifyReport) => void = () => {};
    let exported: (r: ExportReport) => void = () => {};
    const d = mount({
      verifyAudit: () => new Promise<VerifyReport>((resolve) => (answer = resolve)),
      exportAudit: () => new Promise<ExportReport>((resolve) => (exported = resolve)),
    });
    await d.open();
    await d.click('[data-action="verify"]');
    await d.click('[data-action="export"]');
    await d.close();
    await d.open();
    await act(async () => {
      answer(report(5, null));
      exported({ count: 5, intact: true, firstBrokenSeq: null, fileName: 'late.jsonl' });
    });
    expect(d.chip('verify')).toBeNull();
    expect(d.chip('export')).toBeNull();
    expect(d.activity.getState()).toMatchObject({ verify: null, exportStatus: null });
  });
});
