// The tile client's browser twin: records and storage in memory, local folders from fixtures.
import type { TileClient } from './others';
import type { CommandError, Json, JsonObject, LocalTile, TileRecord } from './types';

export interface PreviewTilesOptions {
  /** What `scanLocal` answers: the fixture tile folders. */
  folders?: readonly LocalTile[];
}

const refuse = (code: string, message: string): Promise<never> =>
  Promise.reject({ code, message } satisfies CommandError);
const copy = <T>(value: T): T => structuredClone(value);

export function createPreviewTiles(options: PreviewTilesOptions = {}): TileClient {
  const records = new Map<string, TileRecord>();
  const storage = new Map<string, Map<string, Json>>();
  const area = (tile: string, scope: string) => {
    const key = `${tile}\n${scope}`;
    let found = storage.get(key);
    if (!found) storage.set(key, (found = new Map()));
    return found;
  };
  const known = (id: string): TileRecord | null => records.get(id) ?? null;
  const recordJson = (r: TileRecord): Json => copy(r) as unknown as Json;
  return {
    scanLocal: async () => copy(options.folders ?? []) as unknown as Json,
    openFolder: async () => null,
    records: async () =>
      [...records.values()].sort((a, b) => (a.id < b.id ? -1 : 1)).map(recordJson),
    async found(id, version, source) {
      const record = known(id);
      if (!record) {
        const fresh: TileRecord = {
          id,
          version,
          source,
          enabled: true,
          granted: [],
          consentHash: null,
          removed: false,
        };
        records.set(id, fresh);
        return recordJson(fresh);
      }
      if (!record.removed) {
        record.version = version;
        record.source = source;
      }
      return recordJson(record);
    },
    async setEnabled(id, enabled) {
      const record = known(id);
      if (!record) return refuse('not-found', `tile ${id}`);
      record.enabled = enabled;
      return null;
    },
    async consent(id, granted, consentHash) {
      const record = known(id);
      if (!record) return refuse('not-found', `tile ${id}`);
      record.granted = [...granted];
      record.consentHash = consentHash;
      return null;
    },
    async remove(id) {
      const record = known(id);
      if (record) record.removed = true;
      return null;
    },
    async restore(id) {
      const record = known(id);
      if (record) record.removed = false;
      return null;
    },
    async storageAll(tile, scope) {
      const entries = [...area(tile, scope).entries()].sort(([a], [b]) => (a < b ? -1 : 1));
      return Object.fromEntries(entries.map(([k, v]) => [k, copy(v)])) as JsonObject;
    },
    async storageSet(tile, scope, key, value) {
      area(tile, scope).set(key, copy(value));
      return null;
    },
    async storageDelete(tile, scope, key) {
      return area(tile, scope).delete(key);
    },
    async audit(id, _version, action) {
      if (!known(id)) return refuse('not-found', `tile ${id}`);
      if (!/^[a-z][A-Za-z0-9-]*$/.test(action)) return refuse('invalid-input', 'bad action');
      return null;
    },
    setCaptureProtected: async () => null,
  };
}
