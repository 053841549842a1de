import { render } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import { CrashScreen, crashDetails } from '../../../src/app/CrashScreen';
import { startIdleTracker } from '../../../src/app/idle';
import { createTranslator, I18nProvider, useI18n } from '../../../src/features/i18n';

afterEach(() => {
  vi.useRealTimers();
  document.body.innerHTML = '';
});

describe('idle tracker', () => {
  test('one user.idle per new whole minute, at most 15 s late; input brings user.active once', () => {
    vi.useFakeTimers();
    const events: unknown[] = [];
    const stop = startIdleTracker((e, d) => events.push(d ? [e, d] : e));
    vi.advanceTimersByTime(59_999);
    expect(events).toEqual([]);
    vi.advanceTimersByTime(15_000);
    expect(events).toEqual([['user.idle', { minutes: 1 }]]);
    vi.advanceTimersByTime(60_000);
    expect(events).toHaveLength(2);
    window.dispatchEvent(new KeyboardEvent('keydown'));
    window.dispatchEvent(new KeyboardEvent('keydown'));
    window.dispatchEvent(new FocusEvent('blur'));
    expect(events.slice(2)).toEqual(['user.active', 'window.blurred']);
    stop();
    vi.advanceTimersByTime(600_000);
    window.dispatchEvent(new FocusEvent('focus'));
    expect(events).toHaveLength(4);
  });
});

describe('crash screen', () => {
  function Boom(): never {
    throw 'not an error object';
  }

  test('replaces the tree, records the crash and keeps its starting language', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const onError = vi.fn(() => {
      throw new Error('the report itself failed');
    });
    const { container: host } = render(
      <CrashScreen t={createTranslator('en-XA')} onError={onError}>
        <Boom />
      </CrashScreen>,
    );
    expect(host.querySelector('.app-crash')?.getAttribute('role')).toBe('alert');
    expect(host.querySelector('#app-crash-title')?.textContent).toBe(
      '[Šöɱéţĥîñğ ŵéñţ ŵŕöñğ~~~~~~~~]',
    );
    expect(onError).toHaveBeenCalledWith(
      'not an error object',
      expect.stringContaining('Error: not an error object'),
    );
    const details = host.querySelector('.app-crash__details')?.textContent ?? '';
    expect(details).toContain('Component stack:');
  });

  test('details are cut to 8,000 characters', () => {
    const error = new Error('x'.repeat(10_000));
    expect(crashDetails(error, '\n    at Boom')).toHaveLength(8000);
  });
});

describe('I18nProvider', () => {
  function Probe() {
    const { t, dir, locale } = useI18n();
    return (
      <span data-dir={dir} data-locale={locale}>
        {t('help-open')}
      </span>
    );
  }

  test('sets the document language and direction and follows a change of locale', () => {
    const { container: host, rerender } = render(
      <I18nProvider locale="ar">
        <Probe />
      </I18nProvider>,
    );
    expect(document.documentElement.lang).toBe('ar');
    expect(document.documentElement.dir).toBe('rtl');
    rerender(
      <I18nProvider locale="en-XA">
        <Probe />
      </I18nProvider>,
    );
    expect(document.documentElement.lang).toBe('en');
    expect(document.documentElement.dir).toBe('ltr');
    expect(host.textContent).toBe('[Ĥéļþ~~]');
  });

  test('useI18n outside the provider is a programming error', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => render(<Probe />)).toThrow('useI18n must be used inside <I18nProvider>');
  });
});
