import { hasNativeBridge, nativeTransport } from '../../bridge/transport';
import type { UiAuditRequest } from '../../bridge/types';

// The one rule for leaving the program through a link: only web and mail addresses open, each
// through the system's opener, and every attempt (allowed or not) is in the activity log.

export type RecordUi = (request: UiAuditRequest) => unknown;

const allowed = new Set(['http:', 'https:', 'mailto:']);

function systemOpen(url: string): Promise<unknown> {
  if (hasNativeBridge()) return nativeTransport().invoke('plugin:opener|open_url', { url });
  window.open(url, '_blank', 'noopener,noreferrer');
  return Promise.resolve(null);
}

/** Opens an http, https or mailto address outside the program; answers whether it was opened. */
export async function openExternal(
  url: string,
  record: RecordUi,
  open: (url: string) => Promise<unknown> = systemOpen,
): Promise<boolean> {
  let parsed: URL;
  try {
    parsed = new URL(url);
  } catch {
    parsed = new URL('invalid:');
  }
  if (!allowed.has(parsed.protocol)) {
    void record({ action: 'ui.link.open', outcome: 'denied', details: { reason: 'scheme' } });
    return false;
  }
  void record({
    action: 'ui.link.open',
    details: { scheme: parsed.protocol.slice(0, -1), host: parsed.host },
  });
  try {
    await open(parsed.href);
    return true;
  } catch (error) {
    console.error('[link] could not open', error);
    return false;
  }
}
