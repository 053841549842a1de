// What the interface makes of the updater's status: which statuses it takes, what the status
// bar's item and the update card show for each, and when the first-run question is due.
import type { Json, UpdateStatus } from '../../bridge/types';

const knownStates = new Set([
  'idle',
  'checking',
  'available',
  'installed',
  'updated',
  'rolledBack',
  'failed',
  // The core does not keep updates for installing at quit yet; a core that does is shown right.
  'readyOnQuit',
]);

/** The status when `value` is one the interface knows, else null (the shown one then stays). */
export function acceptStatus(value: unknown): UpdateStatus | null {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const state = (value as { state?: unknown }).state;
  return typeof state === 'string' && knownStates.has(state) ? (value as UpdateStatus) : null;
}

/** Whether the status is what a check for updates left, rather than news of an update made. */
export function leftByCheck(status: UpdateStatus): boolean {
  return status.state === 'checking' || status.state === 'available' || status.state === 'failed';
}

const text = (value: Json | undefined): string => (typeof value === 'string' ? value : '');
const notesOf = (status: UpdateStatus): string | null =>
  typeof status.notes === 'string' && status.notes !== '' ? status.notes : null;

export type ItemTone = 'info' | 'success' | 'warning';
export type ItemAction = 'install' | 'dismiss' | null;

export interface StatusItem {
  message: string;
  args: Record<string, string>;
  action: ItemAction;
  tooltip: string | null;
  tone: ItemTone;
}

const failureMessages: Record<string, string> = {
  check: 'update-failed',
  download: 'update-failed-download',
  install: 'update-failed-install',
};

/** The status bar's item for a status; null for the states that show nothing. */
export function itemOf(status: UpdateStatus): StatusItem | null {
  const version = text(status.version);
  switch (status.state) {
    case 'available':
      return {
        message: 'update-available',
        args: { version },
        action: 'install',
        tooltip: notesOf(status),
        tone: 'info',
      };
    case 'installed':
      return {
        message: 'update-installed',
        args: { version },
        action: null,
        tooltip: null,
        tone: 'info',
      };
    case 'readyOnQuit':
      return {
        message: 'update-ready-on-quit',
        args: { version },
        action: null,
        tooltip: null,
        tone: 'info',
      };
    case 'updated':
      return {
        message: 'update-updated',
        args: { version: text(status.to) },
        action: 'dismiss',
        tooltip: notesOf(status),
        tone: 'success',
      };
    case 'rolledBack':
      return {
        message: 'update-rolled-back',
        args: { version },
        action: 'dismiss',
        tooltip: null,
        tone: 'warning',
      };
    case 'failed':
      return {
        message: failureMessages[text(status.stage)] ?? 'update-failed',
        args: {},
        action: 'dismiss',
        tooltip: null,
        tone: 'warning',
      };
    default:
      return null;
  }
}

export type CardKind = 'available' | 'ready';

export interface Card {
  kind: CardKind;
  version: string;
  /** Names the offer, so that putting one off leaves a newer one to show. */
  key: string;
}

/** The update card a status offers, or null. */
export function cardOf(status: UpdateStatus): Card | null {
  const version = text(status.version);
  if (status.state === 'available')
    return { kind: 'available', version, key: `available:${version}` };
  if (status.state === 'installed' || status.state === 'readyOnQuit') {
    return { kind: 'ready', version, key: `ready:${version}` };
  }
  return null;
}

export const onboardingKey = 'updates.onboarded';
export const updateModes = ['automatic', 'notify', 'off'] as const;
export type UpdateMode = (typeof updateModes)[number];

export function isUpdateMode(value: unknown): value is UpdateMode {
  return updateModes.includes(value as UpdateMode);
}

/** True when the stored answer to the first-run question is missing or not one we can read. */
export function onboardingDue(stored: Json): boolean {
  if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return true;
  return !isUpdateMode(stored.mode);
}
