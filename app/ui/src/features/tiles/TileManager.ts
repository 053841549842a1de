// The interface's tile host: finds the tiles, checks and dry-runs each, decides from its record
// and the consent fingerprint whether it may run, and carries out the user's decisions.
import type { TileCommandSource, TilePlatform } from '../commands';
import type { LockClient, TileClient } from '../../bridge/others';
import type { Json, LocalTile, TileRecord, UiAuditRequest } from '../../bridge/types';
import { errorText } from '../../lib/errors';
import { createTileBroker, type ProtectionOwner, type TileHostServices } from './broker';
import { localiseField, pickTileLocale, type TileCatalog } from './catalog';
import {
  consentFingerprint,
  parseTileManifest,
  permissionClass,
  type TileManifest,
} from './manifest';
import {
  isSettingValue,
  noRegistrations,
  type SettingRegistration,
  type SettingValue,
  type TileRegistrations,
} from './registrations';
import { packageTileScript } from './script';
import type { TileOverlayService, TileSoundService } from './services';
import {
  closedCurtain,
  createTilesStore,
  maxLogEntries,
  maxToasts,
  putCard,
  type TileCard,
  type TileCommandEntry,
  type TileOrigin,
  type TilesStore,
} from './store';
import {
  dryRunTile,
  TileWorkerHost,
  tileTimeouts,
  type SpawnTileWorker,
  type TileLogLevel,
  type TileTimeouts,
} from './workerHost';

/** How often and how recently a tile may fail before it is turned off or its hook skipped. */
export interface TileCrashPolicy {
  crashWindowMs: number;
  crashLimit: number;
  hookWindowMs: number;
  hookLimit: number;
}

export const tileCrashPolicy: Readonly<TileCrashPolicy> = Object.freeze({
  crashWindowMs: 300_000,
  crashLimit: 3,
  hookWindowMs: 600_000,
  hookLimit: 5,
});

export interface TileManagerOptions {
  client: TileClient;
  lock: LockClient | null;
  spawn: SpawnTileWorker;
  /** The tiles carried in the interface, in folder order. */
  bundled: readonly LocalTile[];
  locale: () => string;
  audit: (request: UiAuditRequest) => unknown;
  /** Overlay scenes; without them the overlay calls are not supported. */
  overlays?: TileOverlayService | null;
  /** Tile sounds; without them "sound.play" is not supported. */
  sounds?: TileSoundService | null;
  timeouts?: Partial<TileTimeouts>;
  policy?: Partial<TileCrashPolicy>;
  now?: () => number;
}

interface Discovered {
  files: LocalTile;
  origin: TileOrigin;
}

interface TrialTile {
  files: LocalTile;
  enabled: boolean;
  granted: string[];
  consentHash: string | null;
}

interface LoadedTile {
  id: string;
  origin: TileOrigin;
  files: LocalTile;
  manifest: TileManifest;
  script: string | null;
  lock: TileRegistrations;
  fingerprint: string;
  available: string[];
  granted: string[];
  catalog: TileCatalog;
  locale: string;
  host: TileWorkerHost | null;
  crashes: number[];
  hookTimeouts: Map<string, number[]>;
  skipped: Set<string>;
}

const nextTurn = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

const stringList = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : [];

function localTileOf(value: unknown): LocalTile | null {
  if (typeof value !== 'object' || value === null) return null;
  const v = value as Record<string, unknown>;
  const text = (x: unknown) => (typeof x === 'string' ? x : null);
  const locales: Record<string, string> = {};
  if (typeof v.locales === 'object' && v.locales !== null) {
    for (const [name, catalog] of Object.entries(v.locales)) {
      if (typeof catalog === 'string') locales[name] = catalog;
    }
  }
  return {
    folder: typeof v.folder === 'string' ? v.folder : '',
    manifest: text(v.manifest),
    code: text(v.code),
    locales,
    error: text(v.error),
  };
}

function recordOf(value: Json): TileRecord {
  const v = (typeof value === 'object' && value !== null ? value : {}) as Record<string, Json>;
  return {
    id: typeof v.id === 'string' ? v.id : '',
    version: typeof v.version === 'string' ? v.version : '',
    source: typeof v.source === 'string' ? v.source : 'local',
    enabled: v.enabled !== false,
    granted: stringList(v.granted),
    consentHash: typeof v.consentHash === 'string' ? v.consentHash : null,
    removed: v.removed === true,
  };
}

/** A stored setting value when the setting takes it, else the setting's default. */
function settingValue(setting: SettingRegistration, stored: unknown): SettingValue {
  if (setting.choices) {
    return typeof stored === 'string' && setting.choices.some((c) => c.value === stored)
      ? stored
      : setting.default;
  }
  return isSettingValue(stored) && typeof stored === typeof setting.default
    ? stored
    : setting.default;
}

export class TileManager implements TilePlatform, TileCommandSource {
  readonly store: TilesStore = createTilesStore();
  readonly lock: LockClient | null;
  readonly overlays: TileOverlayService | null;
  readonly sounds: TileSoundService | null;
  private readonly options: TileManagerOptions;
  private readonly limits: TileTimeouts;
  private readonly policy: TileCrashPolicy;
  private readonly services: TileHostServices;
  private readonly protection: ProtectionOwner = { owner: null };
  private readonly now: () => number;
  private readonly loaded = new Map<string, LoadedTile>();
  private readonly trials = new Map<string, TrialTile>();
  private queue: Promise<void> = Promise.resolve();
  private toastCounter = 0;

  constructor(options: TileManagerOptions) {
    this.options = options;
    this.lock = options.lock;
    this.overlays = options.overlays ?? null;
    this.sounds = options.sounds ?? null;
    this.limits = { ...tileTimeouts, ...options.timeouts };
    this.policy = { ...tileCrashPolicy, ...options.policy };
    this.now = options.now ?? Date.now;
    this.services = {
      client: options.client,
      store: this.store,
      audit: (action, details) => this.audit(action, details),
      protection: this.protection,
      lock: this.lock,
      now: this.now,
      overlays: this.overlays,
      sounds: this.sounds,
      notify: (tileId, text) => this.notify(tileId, text),
      log: (tileId, level, text) => this.log(tileId, level, text),
    };
  }

  start(): Promise<void> {
    return this.queueLoad();
  }

  reload(): Promise<void> {
    return this.queueLoad();
  }

  private queueLoad(): Promise<void> {
    const next = this.queue.catch(() => {}).then(() => this.fullLoad());
    this.queue = next;
    return next;
  }

  private audit(action: string, details: Record<string, Json>) {
    try {
      void Promise.resolve(this.options.audit({ action, details })).catch(() => {});
    } catch {
      // Best effort: the shell's audit function logs its own failures.
    }
  }

  private async fullLoad() {
    await this.checkLock();
    for (const tile of this.loaded.values()) this.stopTile(tile);
    this.loaded.clear();
    this.store.setState({ tiles: [], commands: [], loaded: false });
    const seen = new Set<string>();
    for (const found of await this.discover()) {
      // One turn of the page's event loop between tiles: many tiles' checks never add up to
      // one long stall of the page.
      await nextTurn();
      await this.loadOne(found, seen);
    }
    this.publishCommands();
    this.store.setState({ loaded: true });
  }

  private async checkLock() {
    if (!this.lock || this.store.getState().curtain.locked) return;
    try {
      const status = await this.lock.status();
      if (typeof status === 'object' && status !== null && (status as { locked?: Json }).locked) {
        this.store.setState({ curtain: { ...closedCurtain, open: true, locked: true } });
      }
    } catch {
      // Not knowing counts as not locked.
    }
  }

  private async discover(): Promise<Discovered[]> {
    const found: Discovered[] = this.options.bundled.map((files) => ({ files, origin: 'bundled' }));
    for (const trial of this.trials.values()) found.push({ files: trial.files, origin: 'trial' });
    let scanned: unknown;
    try {
      scanned = await this.options.client.scanLocal();
    } catch {
      scanned = [];
    }
    for (const entry of Array.isArray(scanned) ? scanned : []) {
      const files = localTileOf(entry);
      if (!files) continue;
      const id = files.manifest === null ? null : this.manifestId(files, 'local');
      if (id !== null && this.trials.has(id)) continue;
      found.push({ files, origin: 'local' });
    }
    return found;
  }

  private manifestId(files: LocalTile, origin: TileOrigin): string | null {
    if (files.manifest === null) return null;
    const checked = parseTileManifest(files.manifest, origin === 'bundled');
    return checked.ok ? checked.manifest.id : null;
  }

  private errorCard(id: string, found: Discovered, error: string, m?: TileManifest): TileCard {
    return {
      id,
      name: m?.name ?? found.files.folder,
      version: m?.version ?? '',
      description: m?.description ?? null,
      source: found.origin,
      folder: found.files.folder,
      status: 'error',
      error,
      permissions: m?.permissions ?? [],
      granted: [],
      lock: null,
    };
  }

  private putCard(card: TileCard) {
    this.store.setState((s) => ({ tiles: putCard(s.tiles, card) }));
  }

  private async recordFor(manifest: TileManifest, origin: TileOrigin): Promise<TileRecord> {
    if (origin === 'trial') {
      const trial = this.trials.get(manifest.id)!;
      return {
        id: manifest.id,
        version: manifest.version,
        source: 'trial',
        enabled: trial.enabled,
        granted: trial.granted,
        consentHash: trial.consentHash,
        removed: false,
      };
    }
    return recordOf(await this.options.client.found(manifest.id, manifest.version, origin));
  }

  /** Loads one tile; whatever it throws makes its own error card and stops no other tile. */
  private async loadOne(found: Discovered, seen: Set<string>) {
    try {
      await this.loadTile(found, seen);
    } catch (error) {
      const { files, origin } = found;
      let manifest: TileManifest | undefined;
      try {
        const checked =
          files.manifest === null ? null : parseTileManifest(files.manifest, origin === 'bundled');
        if (checked?.ok) manifest = checked.manifest;
      } catch {
        manifest = undefined;
      }
      const id = manifest?.id ?? `${origin}:${files.folder}`;
      const half = this.loaded.get(id);
      if (half?.files === files) {
        this.stopTile(half);
        this.loaded.delete(id);
        this.publishCommands();
      }
      this.audit('ui.tile.error', { source: origin, stage: 'load' });
      this.putCard(this.errorCard(id, found, errorText(error), manifest));
    }
  }

  private async loadTile(found: Discovered, seen: Set<string>) {
    const { files, origin } = found;
    const folderId = `${origin}:${files.folder}`;
    if (files.manifest === null) {
      this.putCard(this.errorCard(folderId, found, files.error ?? 'tile.json is missing'));
      return;
    }
    const checked = parseTileManifest(files.manifest, origin === 'bundled');
    if (!checked.ok) {
      this.audit('ui.tile.error', { source: origin, stage: 'manifest' });
      this.putCard(this.errorCard(folderId, found, checked.error));
      return;
    }
    const raw = checked.manifest;
    const id = raw.id;
    if (seen.has(id)) {
      this.putCard(this.errorCard(folderId, found, `another tile already uses the id ${id}`, raw));
      return;
    }
    seen.add(id);
    let record: TileRecord;
    try {
      record = await this.recordFor(raw, origin);
    } catch (error) {
      this.putCard(this.errorCard(id, found, errorText(error), raw));
      return;
    }
    const { locale, catalog } = pickTileLocale(files.locales, this.options.locale());
    const manifest: TileManifest = {
      ...raw,
      name: localiseField(raw.name, catalog),
      description: raw.description === null ? null : localiseField(raw.description, catalog),
    };
    const card = (over: Partial<TileCard>): TileCard => ({
      id,
      name: manifest.name,
      version: manifest.version,
      description: manifest.description,
      source: origin,
      folder: files.folder,
      status: 'error',
      error: null,
      permissions: manifest.permissions,
      granted: [],
      lock: null,
      ...over,
    });
    if (record.removed) {
      this.putCard(card({ status: 'removed' }));
      return;
    }
    if (files.error !== null) {
      this.putCard(card({ error: files.error }));
      return;
    }
    let stored: Record<string, unknown> = {};
    try {
      const all = await this.options.client.storageAll(id, 'setting');
      if (typeof all === 'object' && all !== null && !Array.isArray(all)) stored = all;
    } catch {
      stored = {};
    }
    let script: string | null = null;
    let lock = noRegistrations;
    if (files.code !== null) {
      const packaged = packageTileScript(files.code);
      if (!packaged.ok) {
        this.audit('ui.tile.error', { tile: id, stage: 'code' });
        this.putCard(this.errorCard(id, found, packaged.error, raw));
        return;
      }
      script = packaged.source;
      const dry = await dryRunTile(
        this.options.spawn,
        script,
        id,
        { messages: catalog, locale, settings: stored },
        this.limits.dryRun,
        this.limits.boot,
      );
      if (!dry.ok) {
        this.audit('ui.tile.error', { tile: id, stage: dry.stage });
        this.putCard(this.errorCard(id, found, dry.error, raw));
        return;
      }
      lock = dry.lock;
    }
    const values: Record<string, SettingValue> = {};
    for (const setting of lock.settings) {
      values[setting.key] = settingValue(
        setting,
        Object.hasOwn(stored, setting.key) ? stored[setting.key] : undefined,
      );
    }
    this.store.setState((s) => ({ settings: { ...s.settings, [id]: values } }));
    const requested = manifest.permissions.map((p) => p.permission);
    const available = requested.filter((p) => permissionClass(p) === 'available');
    const fingerprint = await consentFingerprint(lock, requested);
    const granted =
      origin === 'bundled' ? available : record.granted.filter((p) => available.includes(p));
    const consented = origin === 'bundled' || record.consentHash === fingerprint;
    const status = !record.enabled ? 'off' : consented ? 'ready' : 'consent';
    const tile: LoadedTile = {
      id,
      origin,
      files,
      manifest,
      script,
      lock,
      fingerprint,
      available,
      granted,
      catalog,
      locale,
      host: null,
      crashes: [],
      hookTimeouts: new Map(),
      skipped: new Set(),
    };
    this.loaded.set(id, tile);
    this.putCard(card({ status, granted, lock }));
    if (status === 'ready' && script !== null) tile.host = this.createHost(tile, script);
    this.publishCommands();
  }

  private createHost(tile: LoadedTile, source: string): TileWorkerHost {
    return new TileWorkerHost({
      id: tile.id,
      source,
      spawn: this.options.spawn,
      lock: tile.lock,
      init: () => ({
        messages: tile.catalog,
        locale: tile.locale,
        settings: { ...this.store.getState().settings[tile.id] },
      }),
      broker: createTileBroker(
        this.services,
        { id: tile.id, version: tile.manifest.version },
        () => tile.granted,
      ),
      onCrash: (text) => this.crashed(tile, text),
      onLog: (level, text) => this.log(tile.id, level, text),
      timeouts: this.limits,
    });
  }

  private isCurrent(tile: LoadedTile): boolean {
    return this.loaded.get(tile.id) === tile;
  }

  private setStatus(tile: LoadedTile, status: TileCard['status']) {
    this.store.setState((s) => ({
      tiles: s.tiles.map((c) =>
        c.id === tile.id && c.source === tile.origin ? { ...c, status } : c,
      ),
    }));
  }

  /** After a handler run: "running" while the worker lives, "ready" once it has gone. */
  private settleStatus(tile: LoadedTile) {
    if (!this.isCurrent(tile) || !tile.host) return;
    this.setStatus(tile, tile.host.active ? 'running' : 'ready');
  }

  private crashed(tile: LoadedTile, text: string) {
    if (!this.isCurrent(tile)) return;
    this.log(tile.id, 'error', text);
    this.audit('ui.tile.crash', { tile: tile.id });
    const now = this.now();
    tile.crashes = [...tile.crashes.filter((t) => now - t < this.policy.crashWindowMs), now];
    if (tile.crashes.length < this.policy.crashLimit) {
      if (tile.host) this.setStatus(tile, 'ready');
      return;
    }
    this.stopTile(tile);
    tile.host = null;
    this.setStatus(tile, 'off');
    this.publishCommands();
    this.audit('ui.tile.autodisable', { tile: tile.id });
    this.notify(tile.id, `${tile.manifest.name}: stopped working and was turned off`);
    const trial = tile.origin === 'trial' ? this.trials.get(tile.id) : undefined;
    if (trial) trial.enabled = false;
    else void this.options.client.setEnabled(tile.id, false).catch(() => {});
  }

  private hookTimedOut(tile: LoadedTile, reg: string, event: string) {
    const now = this.now();
    const times = (tile.hookTimeouts.get(reg) ?? []).filter(
      (t) => now - t < this.policy.hookWindowMs,
    );
    times.push(now);
    tile.hookTimeouts.set(reg, times);
    if (times.length >= this.policy.hookLimit && !tile.skipped.has(reg)) {
      tile.skipped.add(reg);
      this.log(tile.id, 'warn', `the ${event} listener is skipped for this session: too slow`);
    }
  }

  /** Ends the tile's worker and takes back what it holds: curtain, protection, overlay, sound. */
  private stopTile(tile: LoadedTile) {
    tile.host?.stop();
    const curtain = this.store.getState().curtain;
    if (curtain.open && curtain.tileId === tile.id && !curtain.locked) {
      this.store.setState({ curtain: closedCurtain });
    }
    if (this.protection.owner === tile.id) {
      this.protection.owner = null;
      void this.options.client.setCaptureProtected(false).catch(() => {});
    }
    this.overlays?.clear(tile.id);
    this.sounds?.stop(tile.id);
  }

  private publishCommands() {
    const commands: TileCommandEntry[] = [];
    for (const tile of this.loaded.values()) {
      if (!tile.host) continue;
      for (const c of tile.lock.commands) {
        commands.push({
          id: `${tile.id}.${c.id}`,
          tileId: tile.id,
          title: c.title,
          mac: c.mac,
          other: c.other,
        });
      }
    }
    const current = this.store.getState().commands;
    const same =
      current.length === commands.length &&
      current.every((c, i) => c.id === commands[i].id && c.title === commands[i].title);
    if (!same) this.store.setState({ commands });
  }

  log(tileId: string, level: TileLogLevel, text: string) {
    const entry = { level, text: String(text).slice(0, 1000), at: this.now() };
    this.store.setState((s) => ({
      logs: { ...s.logs, [tileId]: [...(s.logs[tileId] ?? []), entry].slice(-maxLogEntries) },
    }));
  }

  notify(tileId: string, text: string) {
    this.toastCounter += 1;
    const toast = { id: this.toastCounter, tileId, text: text.slice(0, 300) };
    this.store.setState((s) => ({ toasts: [...s.toasts, toast].slice(-maxToasts) }));
  }

  dismissToast(id: number) {
    this.store.setState((s) => ({ toasts: s.toasts.filter((t) => t.id !== id) }));
  }

  commands(): readonly TileCommandEntry[] {
    return this.store.getState().commands;
  }

  subscribeCommands(listener: () => void): () => void {
    return this.store.subscribe((state, previous) => {
      if (state.commands !== previous.commands) listener();
    });
  }

  hasCommand(id: string): boolean {
    return this.store.getState().commands.some((c) => c.id === id);
  }

  async runCommand(id: string): Promise<boolean> {
    const command = this.store.getState().commands.find((c) => c.id === id);
    const tile = command ? this.loaded.get(command.tileId) : undefined;
    const reg = tile?.lock.commands.find((c) => `${tile.id}.${c.id}` === id);
    const host = tile?.host;
    if (!tile || !reg || !host) return false;
    this.audit('ui.tile.command', { tile: tile.id, command: reg.id });
    void host.invoke(reg.reg, null, this.limits.command).then(() => this.settleStatus(tile));
    return true;
  }

  emit(event: string, payload: unknown = {}) {
    for (const tile of this.loaded.values()) this.deliver(tile, event, payload);
  }

  sendTo(tileId: string, event: string, payload: unknown = {}) {
    const tile = this.loaded.get(tileId);
    if (tile) this.deliver(tile, event, payload);
  }

  private deliver(tile: LoadedTile, event: string, payload: unknown) {
    const host = tile.host;
    if (!host) return;
    for (const hook of tile.lock.hooks) {
      if (hook.event !== event || tile.skipped.has(hook.reg)) continue;
      void host.invoke(hook.reg, payload ?? {}, this.limits.event).then((outcome) => {
        if (outcome === 'timeout' && this.isCurrent(tile)) {
          this.hookTimedOut(tile, hook.reg, event);
        }
        this.settleStatus(tile);
      });
    }
  }

  /** The user's change of a tile setting; a value the setting does not take is ignored. */
  async setSetting(id: string, key: string, value: unknown) {
    const tile = this.loaded.get(id);
    const setting = tile?.lock.settings.find((s) => s.key === key);
    if (!tile || !setting || settingValue(setting, value) !== value) return;
    await this.options.client.storageSet(id, 'setting', key, value as Json);
    this.store.setState((s) => ({
      settings: { ...s.settings, [id]: { ...s.settings[id], [key]: value as SettingValue } },
    }));
    tile.host?.setSetting(key, value);
    this.audit('ui.tile.setting', { tile: id, key });
    this.sendTo(id, 'setting.changed', { key });
  }

  isCovered(): boolean {
    return this.store.getState().curtain.open;
  }

  /** The user closed the curtain with a key or click; a locked one stays. */
  dismissCurtain() {
    if (this.store.getState().curtain.locked) return;
    this.closeCurtain();
  }

  /** The lock screen lifted the lock. */
  unlocked() {
    this.closeCurtain();
  }

  private closeCurtain() {
    const curtain = this.store.getState().curtain;
    if (!curtain.open) return;
    this.store.setState({ curtain: closedCurtain });
    this.audit('ui.tile.curtain', { tile: curtain.tileId, on: false });
    if (curtain.tileId !== null) this.sendTo(curtain.tileId, 'curtain.dismissed', {});
  }

  openFolder(): Promise<Json> {
    return this.options.client.openFolder();
  }

  async setEnabled(id: string, on: boolean) {
    const trial = this.trials.get(id);
    if (trial) trial.enabled = on;
    else await this.options.client.setEnabled(id, on);
    await this.reloadTile(id);
  }

  async approve(id: string) {
    const tile = this.loaded.get(id);
    if (!tile) return;
    const granted = [...tile.available];
    const trial = tile.origin === 'trial' ? this.trials.get(id) : undefined;
    if (trial) {
      trial.granted = granted;
      trial.consentHash = tile.fingerprint;
    } else {
      await this.options.client.consent(id, granted, tile.fingerprint);
    }
    await this.reloadTile(id);
  }

  async remove(id: string) {
    const origin = this.loaded.get(id)?.origin ?? this.originOfCard(id);
    if (origin === 'bundled' || origin === null) return;
    if (origin === 'trial') {
      await this.endTrial(id);
      return;
    }
    await this.options.client.remove(id);
    await this.reloadTile(id);
  }

  async restore(id: string) {
    await this.options.client.restore(id);
    await this.reloadTile(id);
  }

  private originOfCard(id: string): TileOrigin | null {
    return this.store.getState().tiles.find((c) => c.id === id)?.source ?? null;
  }

  async tryTile(files: LocalTile): Promise<string | null> {
    const id = this.manifestId(files, 'trial');
    if (id === null) return null;
    const earlier = this.trials.get(id);
    this.trials.set(id, {
      files,
      enabled: true,
      granted: earlier?.granted ?? [],
      consentHash: earlier?.consentHash ?? null,
    });
    this.audit('ui.tile.trial.start', { tile: id });
    await this.queueLoad();
    return id;
  }

  async endTrial(id: string) {
    if (!this.trials.delete(id)) return;
    this.audit('ui.tile.trial.end', { tile: id });
    await this.queueLoad();
  }

  /** Loads one tile again after the user changed it; the others keep running. */
  private async reloadTile(id: string) {
    const current = this.loaded.get(id);
    if (current) {
      this.stopTile(current);
      this.loaded.delete(id);
    }
    this.publishCommands();
    const found = (await this.discover()).find((d) => this.manifestId(d.files, d.origin) === id);
    if (!found) return;
    const seen = new Set([...this.loaded.keys()].filter((other) => other !== id));
    await this.loadOne(found, seen);
    this.publishCommands();
  }

  dispose() {
    for (const tile of this.loaded.values()) this.stopTile(tile);
  }
}
