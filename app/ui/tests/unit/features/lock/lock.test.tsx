import { act, fireEvent, render as renderTree, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, test, vi } from 'vitest';
import {
  createPreviewLock,
  lockWaitMs,
  type LockApi,
  type LockMethod,
  type PreviewLockOptions,
} from '../../../../src/bridge/others';
import type { UiAuditRequest } from '../../../../src/bridge/types';
import { I18nProvider } from '../../../../src/features/i18n';
import {
  LockScreen,
  LockSettings,
  offeredMethods,
  startsUnlock,
} from '../../../../src/features/lock';
import { click, typeInto } from '../settings/settingsSheet.harness';

afterEach(() => {
  document.body.innerHTML = '';
});

const plain = (text: string | null | undefined) => (text ?? '').replace(/[\u2068\u2069]/g, '');

/** The lock's screens show nothing until the lock's status has come. */
const loaded = (host: HTMLElement) => waitFor(() => expect(host.firstChild).not.toBeNull());

function render(node: React.ReactNode) {
  return renderTree(<I18nProvider locale="en">{node}</I18nProvider>).container;
}

async function lockWith(
  methods: LockMethod[],
  passcode: string | null,
  options: PreviewLockOptions,
) {
  const lock = createPreviewLock(options);
  await lock.setMethods(methods);
  if (passcode) await lock.setPasscode(passcode);
  await lock.lockNow('acme.privacy');
  return lock;
}

async function mountScreen(lock: LockApi) {
  const records: UiAuditRequest[] = [];
  let start: (() => void) | null = null;
  const unlocked = vi.fn();
  const host = render(
    <LockScreen
      lock={lock}
      unlocked={unlocked}
      record={(r) => records.push(r)}
      bindStart={(s) => {
        start = s;
      }}
    />,
  );
  await loaded(host);
  const press = () => act(async () => start?.());
  const field = () => host.querySelector<HTMLInputElement>('.lock-panel__field');
  const submit = async (text: string) => {
    await typeInto(field()!, text);
    await act(async () => field()!.form!.requestSubmit());
  };
  return { host, records, unlocked, press, field, submit, text: () => plain(host.textContent) };
}

describe('the preview lock', () => {
  test.each([
    [1, 0],
    [4, 0],
    [5, 30_000],
    [6, 60_000],
    [9, 480_000],
    [10, 900_000],
    [40, 900_000],
  ])('after %i wrong passcodes the wait is %i ms', (attempts, wait) => {
    expect(lockWaitMs(attempts)).toBe(wait);
  });

  test('refuses as the core does', async () => {
    const lock = createPreviewLock();
    await expect(lock.lockNow('t')).rejects.toEqual({
      code: 'invalid-input',
      message: 'no unlock method is set up',
    });
    await expect(lock.setPasscode('abc')).rejects.toMatchObject({
      message: 'a passcode needs 4 to 128 characters',
    });
    await lock.setMethods(['touch-id']);
    await expect(lock.lockNow('t')).rejects.toMatchObject({
      message: 'no unlock method is set up',
    });
    await expect(lock.unlockWithPasscode('abcd')).rejects.toMatchObject({
      message: 'no passcode is set',
    });
    await expect(lock.unlockWithSystem('touch-id', 'r')).rejects.toMatchObject({
      message: 'not available',
    });
    await lock.setMethods(['passcode']);
    await lock.setPasscode('abcd');
    await lock.lockNow('t');
    await expect(lock.setMethods([])).rejects.toMatchObject({ message: 'Quorvane is locked' });
    await expect(lock.unlockWithSystem('mac-password', 'r')).rejects.toMatchObject({
      message: 'not allowed',
    });
  });
});

describe('offered methods', () => {
  const status = {
    locked: true,
    hasPasscode: true,
    canLock: true,
    retryInMs: 0,
    touchIdAvailable: true,
    macPasswordAvailable: true,
  };
  test.each<[string, LockMethod[], Partial<typeof status>, LockMethod[]]>([
    ['asking order', ['passcode', 'touch-id'], {}, ['touch-id', 'mac-password', 'passcode']],
    ['fingerprint falls back', ['touch-id'], { touchIdAvailable: false }, ['mac-password']],
    ['no stored passcode', ['passcode'], { hasPasscode: false }, []],
    ['password unavailable', ['mac-password'], { macPasswordAvailable: false }, []],
  ])('%s', (_, methods, change, offered) => {
    expect(offeredMethods({ ...status, ...change, methods })).toEqual(offered);
  });
});

describe('the lock screen', () => {
  test('cancelled system dialogs move on to the next method, then the passcode box', async () => {
    const confirm = vi.fn(() => false);
    const lock = await lockWith(['touch-id', 'passcode'], '2468', {
      touchIdAvailable: true,
      macPasswordAvailable: true,
      confirm,
    });
    const s = await mountScreen(lock);
    // The heading and a way to start are shown at once, not only the blurred window.
    expect(s.host.querySelector('.lock-panel h2')?.textContent).toBe(
      'Locked for your security. Verify it’s you to continue.',
    );
    expect(s.field()).toBeNull();
    expect(confirm).not.toHaveBeenCalled();
    await click(s.host.querySelector('.lock-panel__start'));
    expect(confirm).toHaveBeenLastCalledWith('touch-id', 'unlock Quorvane');
    expect(s.records).toEqual([
      { action: 'ui.lock.switch', details: { to: 'mac-password', why: 'not-confirmed' } },
    ]);
    await s.press();
    expect(confirm).toHaveBeenLastCalledWith('mac-password', 'unlock Quorvane');
    expect(s.records.at(-1)).toEqual({
      action: 'ui.lock.switch',
      details: { to: 'passcode', why: 'not-confirmed' },
    });
    // The passcode needs no dialog: its field comes with the switch.
    expect(s.field()).not.toBeNull();
    expect(document.activeElement).toBe(s.field());
    await s.submit('2468');
    expect(s.unlocked).toHaveBeenCalledOnce();
  });

  test('Escape with only the passcode offered hides the box and records nothing', async () => {
    const s = await mountScreen(await lockWith(['passcode'], '2468', {}));
    expect(s.text()).toContain('Locked for your security.');
    // The box is shown, and focused, in a render after the card's first.
    await waitFor(() => expect(document.activeElement).toBe(s.field()));
    fireEvent.keyDown(s.field()!, { key: 'Escape' });
    expect(s.field()).toBeNull();
    expect(s.records).toEqual([]);
    await s.press();
    expect(s.field()).not.toBeNull();
  });

  test('with nothing offered the card says so and presses do nothing', async () => {
    const lock = await lockWith(['passcode'], '2468', {});
    await expect(lock.clearPasscode()).rejects.toBeTruthy();
    const status = await lock.status();
    const s = await mountScreen({
      ...lock,
      status: async () => ({ ...(status as object), hasPasscode: false }),
    });
    expect(s.text()).toContain('No way to unlock is available on this computer right now.');
    await s.press();
    expect(s.field()).toBeNull();
  });

  test('wrong passcodes say so, then name the wait in whole seconds rounded up', async () => {
    const s = await mountScreen(await lockWith(['passcode'], '2468', {}));
    await s.press();
    await s.submit('0000');
    expect(s.text()).toContain('Wrong passcode.');
    expect(s.field()!.value).toBe('');
    for (let i = 0; i < 4; i++) await s.submit('0000');
    expect(s.text()).toContain('Too many wrong passcodes. Try again in 30 s.');
  });

  test.each([
    [1, 1],
    [30_000, 30],
    [30_001, 31],
  ])('a wait of %i ms reads as %i s', async (ms, seconds) => {
    const lock = await lockWith(['passcode'], '2468', {});
    const s = await mountScreen({
      ...lock,
      unlockWithPasscode: async () => ({ result: 'wait', retryInMs: ms }),
    });
    await s.press();
    await s.submit('2468');
    expect(s.text()).toContain(`Try again in ${seconds} s.`);
  });

  test('presses on the panel’s own controls and modifier keys do not start it', () => {
    const panel = document.createElement('div');
    panel.className = 'lock-panel';
    const input = document.createElement('input');
    panel.append(input);
    document.body.append(panel);
    const on = (target: EventTarget, event: Event) => {
      Object.defineProperty(event, 'target', { value: target });
      return startsUnlock(event as KeyboardEvent);
    };
    expect(on(input, new KeyboardEvent('keydown', { key: 'a' }))).toBe(false);
    expect(on(panel, new MouseEvent('pointerdown'))).toBe(true);
    expect(on(document.body, new KeyboardEvent('keydown', { key: 'Shift' }))).toBe(false);
    expect(on(document.body, new KeyboardEvent('keydown', { key: 'Enter' }))).toBe(true);
  });
});

describe('the lock settings', () => {
  async function mountSettings(options: PreviewLockOptions = {}, methods: LockMethod[] = []) {
    const lock = createPreviewLock(options);
    await lock.setMethods(methods);
    const setMethods = vi.spyOn(lock, 'setMethods');
    const setPasscode = vi.spyOn(lock, 'setPasscode');
    const host = render(<LockSettings lock={lock} />);
    await loaded(host);
    const boxes = () => [...host.querySelectorAll<HTMLInputElement>('input[type=checkbox]')];
    const labels = () =>
      [...host.querySelectorAll('.lock-settings__method')].map((l) => plain(l.textContent));
    const fields = () => [...host.querySelectorAll<HTMLInputElement>('input[type=password]')];
    const save = async (first: string, second: string) => {
      await typeInto(fields()[0], first);
      await typeInto(fields()[1], second);
      await act(async () => fields()[0].form!.requestSubmit());
    };
    return {
      lock,
      host,
      boxes,
      labels,
      fields,
      save,
      setMethods,
      setPasscode,
      text: () => plain(host.textContent),
    };
  }

  test('lists the methods in settings order and disables what this computer lacks', async () => {
    const s = await mountSettings({ macPasswordAvailable: true }, ['touch-id']);
    expect(s.labels()).toEqual([
      'Quorvane passcode',
      'Fingerprint — not available on this computer',
      'Account password',
    ]);
    expect(s.boxes().map((b) => [b.checked, b.disabled])).toEqual([
      [false, false],
      [true, false],
      [false, false],
    ]);
    await click(s.boxes()[2]);
    await click(s.boxes()[0]);
    expect(s.setMethods.mock.calls).toEqual([
      [['touch-id', 'mac-password']],
      [['passcode', 'touch-id', 'mac-password']],
    ]);
    await click(s.boxes()[1]);
    expect(s.boxes()[1].checked).toBe(false);
    expect(s.boxes()[1].disabled).toBe(true);
  });

  test('warns while nothing can unlock and tips a second method beside the passcode', async () => {
    const s = await mountSettings({}, ['passcode']);
    expect(s.text()).toContain('Nothing can unlock yet');
    expect(s.text()).toContain('Tip: tick Account password too');
    await s.save('1357', '1357');
    expect(s.text()).toContain('Passcode saved.');
    expect(s.text()).not.toContain('Nothing can unlock yet');
    expect(s.text()).toContain('A passcode is set.');
  });

  test('the first passcode saved while no method is ticked ticks the passcode', async () => {
    const s = await mountSettings();
    expect(s.text()).toContain('Nothing can unlock yet');
    await s.save('1357', '1357');
    expect(s.setMethods).toHaveBeenLastCalledWith(['passcode']);
    expect(s.boxes()[0].checked).toBe(true);
    expect(s.text()).not.toContain('Nothing can unlock yet');
    // A later change leaves the ticks as the user set them.
    await click(s.boxes()[0]);
    await s.save('2468', '2468');
    expect(s.boxes()[0].checked).toBe(false);
    expect(s.setMethods).toHaveBeenCalledTimes(2);
  });

  test.each([
    ['too short', '135', '135', 'Use 4 to 128 characters.'],
    ['different', '13579', '13578', 'The two passcodes do not match.'],
  ])('a %s passcode is refused without the core and empties both fields', async (_, a, b, says) => {
    const s = await mountSettings();
    await s.save(a, b);
    expect(s.setPasscode).not.toHaveBeenCalled();
    expect(s.text()).toContain(says);
    expect(s.fields().map((f) => f.value)).toEqual(['', '']);
  });

  test('removing the passcode needs no question', async () => {
    const s = await mountSettings();
    await s.save('1357', '1357');
    const remove = [...s.host.querySelectorAll('button')].find(
      (b) => plain(b.textContent) === 'Remove passcode',
    );
    await click(remove);
    expect(s.text()).toContain('No passcode is set.');
  });

  test('without a lock it says the lock is not available', () => {
    const host = render(<LockSettings lock={null} />);
    expect(plain(host.textContent)).toBe('The screen lock is not available here.');
  });
});
