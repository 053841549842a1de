import { SettingsRegistryCopy, type SettingsRegistry } from './settingsRegistry';
import { readKey, writeKey, type KeyValueStorage } from '../lib/storage';
import type { CoreClient } from './core';
import type { AuditEvent, Json, JsonObject, SettingsSnapshot } from './types';

export const previewSettingsKey = 'quorvane.preview.settings';
export const previewUiPrefix = 'quorvane.preview.ui.';

const localUser = { type: 'user', id: 'local' };

function canonical(value: unknown): string {
  return JSON.stringify(value ?? null);
}

function readStored(storage: KeyValueStorage | null): Record<string, Json> {
  const text = readKey(storage, previewSettingsKey);
  if (!text) return {};
  try {
    const parsed: unknown = JSON.parse(text);
    return typeof parsed === 'object' && parsed !== null && !Array.isArray(parsed)
      ? (parsed as Record<string, Json>)
      : {};
  } catch {
    return {};
  }
}

export interface PreviewCoreOptions {
  storage: KeyValueStorage | null;
  registry?: SettingsRegistry;
  productName?: string;
  now?: () => Date;
  /** Offers a file to the user; defaults to a download through a temporary link. */
  download?: (fileName: string, text: string, type: string) => void;
}

function browserDownload(fileName: string, text: string, type: string) {
  if (typeof document === 'undefined' || typeof URL.createObjectURL !== 'function') return;
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = fileName;
  link.hidden = true;
  document.body.appendChild(link);
  link.click();
  link.remove();
  URL.revokeObjectURL(url);
}

/** The core's browser twin: settings and UI state in local storage, the audit log in memory. */
export function createPreviewCore(options: PreviewCoreOptions): CoreClient {
  const { storage } = options;
  const registry = options.registry ?? SettingsRegistryCopy;
  const now = options.now ?? (() => new Date());
  const download = options.download ?? browserDownload;
  const stored = readStored(storage);
  const events: AuditEvent[] = [];

  const append = (
    fields: Pick<AuditEvent, 'actor' | 'action' | 'target' | 'outcome' | 'details'>,
  ): AuditEvent => {
    const seq = events.length + 1;
    const event: AuditEvent = {
      seq,
      id: `preview-${seq}`,
      ts: now().toISOString(),
      workspaceId: null,
      sessionId: null,
      prevHash: 'preview',
      hash: 'preview',
      ...fields,
    };
    events.push(event);
    return event;
  };

  const snapshot = (): SettingsSnapshot => {
    const defaults = registry.defaults();
    const values = { ...defaults };
    const modified: string[] = [];
    for (const [key, value] of Object.entries(stored)) {
      if (!(key in defaults)) continue;
      values[key] = value;
      if (canonical(value) !== canonical(defaults[key])) modified.push(key);
    }
    return { values, modified: modified.sort(), issues: [] };
  };

  const set = async (key: string, value: unknown): Promise<SettingsSnapshot> => {
    const checked = registry.validate(key, value);
    if (!checked.ok) throw { code: 'invalid-input', message: `${key}: ${checked.reason}` };
    const current = snapshot().values[key];
    if (canonical(checked.value) === canonical(current)) return snapshot();
    const fallback = registry.find(key)!.default;
    if (canonical(checked.value) === canonical(fallback)) delete stored[key];
    else stored[key] = checked.value;
    writeKey(storage, previewSettingsKey, JSON.stringify(stored));
    append({
      action: 'settings.change',
      actor: localUser,
      target: { type: 'setting', id: key },
      outcome: 'success',
      details: { from: current ?? null, to: checked.value } as JsonObject,
    });
    return snapshot();
  };

  return {
    mode: 'preview',
    appInfo: async () => ({
      name: options.productName ?? 'Quorvane',
      version: '0.1.0',
      dataDir: '(memory)',
      schemaVersion: 0,
    }),
    async recordUi(request) {
      if (typeof request?.action !== 'string' || !request.action.startsWith('ui.')) {
        throw { code: 'invalid-input', message: 'ui.* actions only' };
      }
      const target =
        request.targetType !== undefined && request.targetId !== undefined
          ? { type: request.targetType, id: request.targetId }
          : null;
      return append({
        action: request.action,
        actor: localUser,
        target,
        outcome: request.outcome ?? 'success',
        details: request.details ?? {},
      });
    },
    recentAudit: async (limit) => events.slice(-Math.max(0, limit)).reverse(),
    verifyAudit: async () => ({
      total: events.length,
      intact: true,
      firstBrokenSeq: null,
      firstBrokenId: null,
      head: 'preview',
    }),
    async exportAudit() {
      const fileName = `quorvane-activity-${now().toISOString().slice(0, 10)}.jsonl`;
      const text = events.map((e) => `${JSON.stringify(e)}\n`).join('');
      download(fileName, text, 'application/x-ndjson');
      return { count: events.length, intact: true, firstBrokenSeq: null, fileName };
    },
    settingsGet: async () => snapshot(),
    settingsSet: set,
    settingsReset: (key) => {
      const def = registry.find(key);
      return set(key, def ? def.default : undefined);
    },
    async uiStateGet(key) {
      const text = readKey(storage, previewUiPrefix + key);
      if (!text) return null;
      try {
        return JSON.parse(text) as Json;
      } catch {
        return null;
      }
    },
    async uiStateSet(key, value) {
      writeKey(storage, previewUiPrefix + key, JSON.stringify(value));
      return null;
    },
    async uiStateClear(key) {
      writeKey(storage, previewUiPrefix + key, '');
      return null;
    },
    async quitRequest() {
      window.dispatchEvent(new Event('quorvane://quit-requested'));
      return null;
    },
    quitConfirm: async () => null,
    quitCancel: async () => null,
    restartConfirm: async () => 'reload',
  };
}
