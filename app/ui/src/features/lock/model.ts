import type { LockMethod, LockStatus } from '../../bridge/others';

/** The order of the settings' check boxes and of every list sent to `setMethods`. */
export const settingsOrder: readonly LockMethod[] = ['passcode', 'touch-id', 'mac-password'];

/** A method this computer can use now; the passcode always can. */
export function isAvailable(status: LockStatus, method: LockMethod): boolean {
  if (method === 'touch-id') return status.touchIdAvailable;
  if (method === 'mac-password') return status.macPasswordAvailable;
  return true;
}

/** The list with `method` ticked or unticked, in settings order. */
export function toggled(methods: readonly LockMethod[], method: LockMethod, on: boolean) {
  const next = new Set(methods.filter((m) => m !== method));
  if (on) next.add(method);
  return settingsOrder.filter((m) => next.has(m));
}

/**
 * What the lock screen offers, in asking order: the fingerprint, then the account password
 * (which a listed fingerprint admits too), then the passcode.
 */
export function offeredMethods(status: LockStatus): LockMethod[] {
  const listed = (m: LockMethod) => status.methods.includes(m);
  const offered: LockMethod[] = [];
  if (listed('touch-id') && status.touchIdAvailable) offered.push('touch-id');
  if (status.macPasswordAvailable && (listed('mac-password') || listed('touch-id'))) {
    offered.push('mac-password');
  }
  if (listed('passcode') && status.hasPasscode) offered.push('passcode');
  return offered;
}

/** Whole seconds of a wait, rounded up. */
export const waitSeconds = (ms: number) => Math.ceil(ms / 1000);

/** Passcode length in code points, as the core counts it. */
export const codePoints = (text: string) => [...text].length;

/** The keys that never start an unlock. */
const modifierKeys = new Set(['Meta', 'Control', 'Alt', 'Shift', 'CapsLock', 'Fn']);

/**
 * Whether a key or pointer press on the locked curtain starts the lock screen's current method:
 * not for modifier keys, nor for presses on the lock panel's own controls.
 */
export function startsUnlock(event: KeyboardEvent | PointerEvent | MouseEvent): boolean {
  if ('key' in event && modifierKeys.has(event.key)) return false;
  const target = event.target;
  if (target instanceof Element && target.closest('.lock-panel')) {
    return !target.closest('input, button, form');
  }
  return true;
}
