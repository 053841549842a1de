// Answers one tile's `qv` calls: the permission each call needs, checked at the moment of the
// call, then the notices, logs, audit, store, curtain, capture protection, overlays and sounds.
import type { LockClient, TileClient } from '../../bridge/others';
import type { Json, JsonObject } from '../../bridge/types';
import { maxNesting, nestedDeeperThan } from '../../lib/jsonDepth';
import type { TileOverlayService, TileSoundService } from './services';
import { closedCurtain, type TileCurtainState, type TilesStore } from './store';
import type { TileBrokerCall, TileLogLevel } from './workerHost';

export class PermissionDeniedError extends Error {
  override name = 'PermissionDeniedError';
}
export class RateLimitError extends Error {
  override name = 'RateLimitError';
}
export class NotSupportedError extends Error {
  override name = 'NotSupportedError';
}
export class LockNotSetUpError extends Error {
  override name = 'LockNotSetUpError';
}

/** The window-wide capture protection owner: the tile that last turned it on. */
export interface ProtectionOwner {
  owner: string | null;
}

export interface TileHostServices {
  client: TileClient;
  store: TilesStore;
  audit: (action: string, details: Record<string, Json>) => void;
  protection: ProtectionOwner;
  lock: LockClient | null;
  now: () => number;
  overlays: TileOverlayService | null;
  sounds: TileSoundService | null;
  notify: (tileId: string, text: string) => void;
  log: (tileId: string, level: TileLogLevel, text: string) => void;
}

// A map, not an object: a call named "constructor" or "__proto__" must find nothing here.
const callPermission = new Map<string, string>([
  ['curtain.show', 'window.curtain'],
  ['curtain.hide', 'window.curtain'],
  ['window.protect', 'window.protect'],
  ['overlay.show', 'window.overlay'],
  ['overlay.update', 'window.overlay'],
  ['overlay.hide', 'window.overlay'],
  ['overlay.layout', 'window.overlay'],
  ['sound.play', 'sound.play'],
]);

/** Notices a tile may show within the notice window before it is refused. */
const toastLimit = 5;
const toastWindowMs = 10_000;
const keyPattern = /^[\x21-\x7e]{1,128}$/;

function isPlainJsonWithin(value: unknown, level: number): boolean {
  if (level > maxNesting) return false;
  if (value === null || typeof value === 'string' || typeof value === 'boolean') return true;
  if (typeof value === 'number') return Number.isFinite(value);
  if (Array.isArray(value)) return value.every((v) => isPlainJsonWithin(v, level + 1));
  // An own "__proto__" member does not survive the way to the core, so it is refused here
  // rather than kept in the cache alone.
  if (
    typeof value === 'object' &&
    Object.getPrototypeOf(value) === Object.prototype &&
    !Object.hasOwn(value, '__proto__')
  ) {
    return Object.values(value).every((v) => isPlainJsonWithin(v, level + 1));
  }
  return false;
}

/** Whether a value is plain JSON data nested at most 32 levels below itself. */
export function isPlainJson(value: unknown): boolean {
  return isPlainJsonWithin(value, 0);
}

const notPlainJson = 'stored values must be plain JSON data';

/** The refusal of a call whose arguments nest deeper than a tile may send. */
export const tooDeep = `call arguments may nest at most ${maxNesting} levels deep`;

function storeKey(key: unknown): string {
  if (typeof key !== 'string' || !keyPattern.test(key)) {
    throw new TypeError('storage keys are 1–128 printable characters without spaces');
  }
  return key;
}

/** The curtain's look from a tile's options: message, dim and plain. */
export function curtainLook(options: unknown): Pick<TileCurtainState, 'message' | 'dim' | 'plain'> {
  const o = (typeof options === 'object' && options !== null ? options : {}) as Record<
    string,
    unknown
  >;
  const message = typeof o.message === 'string' ? o.message.trim().slice(0, 200) : '';
  const dim =
    typeof o.dim === 'number' && Number.isFinite(o.dim)
      ? Math.min(100, Math.max(0, Math.round(o.dim)))
      : 35;
  return { message: message === '' ? null : message, dim, plain: o.plain === true };
}

/** The broker of one tile; `granted` is asked at every call. */
export function createTileBroker(
  services: TileHostServices,
  tile: { id: string; version: string },
  granted: () => readonly string[],
): TileBrokerCall {
  const { client, store } = services;
  let toastTimes: number[] = [];
  let cache: Map<string, Json> | null = null;
  let loading: Promise<Map<string, Json>> | null = null;

  const deny = (call: string, message: string): never => {
    services.audit('ui.tile.denied', { tile: tile.id, call });
    throw new PermissionDeniedError(message);
  };

  const storage = async (): Promise<Map<string, Json>> => {
    if (cache) return cache;
    loading ??= client.storageAll(tile.id, 'store').then(
      (all) => {
        const entries =
          typeof all === 'object' && all !== null && !Array.isArray(all) ? Object.entries(all) : [];
        cache = new Map(entries);
        return cache;
      },
      (error: unknown) => {
        loading = null;
        throw error;
      },
    );
    return loading;
  };

  const toast = (text: unknown) => {
    const now = services.now();
    toastTimes = toastTimes.filter((t) => now - t <= toastWindowMs);
    if (toastTimes.length >= toastLimit) throw new RateLimitError('too many notices');
    toastTimes.push(now);
    services.notify(tile.id, String(text ?? '').slice(0, 300));
    return null;
  };

  const showCurtain = async (options: unknown) => {
    const look = curtainLook(options);
    const before = store.getState().curtain;
    let locked = before.locked;
    const wantsLock =
      typeof options === 'object' && options !== null && (options as { lock?: unknown }).lock;
    if (wantsLock === true && !locked) {
      if (!granted().includes('window.lock')) {
        deny('curtain.lock', 'locking needs the "window.lock" permission');
      }
      if (!services.lock) throw new NotSupportedError('this Quorvane has no screen lock');
      try {
        await services.lock.lockNow(tile.id);
      } catch {
        throw new LockNotSetUpError('no unlock method is set up in Settings → Screen lock');
      }
      locked = true;
    }
    const wasOpen = store.getState().curtain.open;
    store.setState({ curtain: { open: true, tileId: tile.id, ...look, locked } });
    if (!wasOpen) services.audit('ui.tile.curtain', { tile: tile.id, on: true, locked });
    return null;
  };

  const hideCurtain = () => {
    const curtain = store.getState().curtain;
    if (curtain.open && curtain.tileId === tile.id && !curtain.locked) {
      store.setState({ curtain: closedCurtain });
      services.audit('ui.tile.curtain', { tile: tile.id, on: false });
    }
    return null;
  };

  const protect = async (on: unknown) => {
    const wanted = on === true;
    const { protection } = services;
    if (!wanted && protection.owner !== tile.id) return null;
    await client.setCaptureProtected(wanted);
    protection.owner = wanted ? tile.id : null;
    return null;
  };

  const overlays = () => {
    if (!services.overlays) throw new NotSupportedError("this Quorvane can't draw overlays");
    return services.overlays;
  };

  return async (method, args) => {
    if (args.some((arg) => nestedDeeperThan(arg))) {
      // A value too deep to store is first of all not plain JSON data.
      throw new TypeError(method === 'store.set' ? notPlainJson : tooDeep);
    }
    const permission = callPermission.get(method);
    if (permission && !granted().includes(permission)) {
      deny(method, `${method} needs the "${permission}" permission`);
    }
    switch (method) {
      case 'toast':
        return toast(args[0]);
      case 'log': {
        const level: TileLogLevel = args[0] === 'warn' || args[0] === 'error' ? args[0] : 'info';
        services.log(tile.id, level, String(args[1] ?? '').slice(0, 1000));
        return null;
      }
      case 'audit': {
        const details = (args[1] === undefined ? {} : args[1]) as JsonObject;
        await client.audit(tile.id, tile.version, String(args[0]), details);
        return null;
      }
      case 'store.get': {
        const key = storeKey(args[0]);
        return (await storage()).get(key) ?? null;
      }
      case 'store.set': {
        const key = storeKey(args[0]);
        if (!isPlainJson(args[1])) throw new TypeError(notPlainJson);
        const kept = await storage();
        await client.storageSet(tile.id, 'store', key, args[1] as Json);
        kept.set(key, args[1] as Json);
        return null;
      }
      case 'store.delete': {
        const key = storeKey(args[0]);
        const kept = await storage();
        const deleted = await client.storageDelete(tile.id, 'store', key);
        kept.delete(key);
        return deleted === true;
      }
      case 'curtain.show':
        return showCurtain(args[0]);
      case 'curtain.hide':
        return hideCurtain();
      case 'window.protect':
        return protect(args[0]);
      case 'overlay.show':
        return overlays().show(tile.id, args[0]);
      case 'overlay.update':
        return overlays().update(tile.id, args[0]);
      case 'overlay.hide':
        overlays().hide(tile.id);
        return null;
      case 'overlay.layout':
        return overlays().store.getState().layout;
      case 'sound.play':
        if (!services.sounds) throw new NotSupportedError("this Quorvane can't play sounds");
        return services.sounds.play(tile.id, args[0]);
      default:
        throw new NotSupportedError(`${method} is not available in this version of Quorvane`);
    }
  };
}
