// Short sounds a tile carries as data URLs: the rules and rates in `TileSounds`, the audio output
// in `SoundPlayer`.
import type { UiAuditRequest } from '../../bridge/types';
import { RateLimitError } from './broker';
import type { TileSoundService } from './services';

export const soundLimits = Object.freeze({
  srcChars: 400_000,
  perSecond: 2,
  perMinute: 30,
  cached: 16,
});

export interface SoundClip {
  src: string;
  volume: number;
}

/** What `TileSounds` hands its clips to. */
export interface SoundOutput {
  play(tile: string, clip: SoundClip): void;
  stop(tile: string): void;
  stopAll(): void;
}

const audioUrl = /^data:audio\/(wav|x-wav|mpeg|ogg|webm);base64,[A-Za-z0-9+/]*={0,2}$/;

/** A clip as the tile gave it, checked; a `TypeError` on refusal. */
export function checkClip(raw: unknown): SoundClip {
  const clip = typeof raw === 'string' ? { src: raw } : raw;
  if (typeof clip !== 'object' || clip === null || Array.isArray(clip)) {
    throw new TypeError('a sound must be a data URL or { src, volume }');
  }
  const { src, volume = 1 } = clip as { src?: unknown; volume?: unknown };
  if (typeof src !== 'string' || src.length > soundLimits.srcChars) {
    throw new TypeError(
      `a sound's src must be a data URL of at most ${soundLimits.srcChars.toLocaleString('en-US')} characters`,
    );
  }
  if (!audioUrl.test(src)) {
    throw new TypeError(
      'a sound must be base64 WAV, MP3, Ogg or WebM audio (data:audio/…;base64,…)',
    );
  }
  if (typeof volume !== 'number' || !Number.isFinite(volume) || volume < 0 || volume > 1) {
    throw new TypeError("a sound's volume must be a number from 0 to 1");
  }
  return { src, volume };
}

/** The sound rules of every tile: checks, rates, muting and the first-sound audit. */
export class TileSounds implements TileSoundService {
  private readonly starts = new Map<string, number[]>();
  private readonly heard = new Set<string>();
  private player: SoundOutput | null = null;

  constructor(
    private readonly record: (request: UiAuditRequest) => unknown,
    private muted = false,
    private readonly now: () => number = Date.now,
  ) {}

  /** Whether the clip went to the player; muted, silent or without a player it did not. */
  play(tile: string, raw: unknown): boolean {
    const clip = checkClip(raw);
    const now = this.now();
    const recent = (this.starts.get(tile) ?? []).filter((t) => now - t < 60_000);
    const lastSecond = recent.filter((t) => now - t < 1000).length;
    if (lastSecond >= soundLimits.perSecond || recent.length >= soundLimits.perMinute) {
      this.starts.set(tile, recent);
      throw new RateLimitError('too many sounds');
    }
    recent.push(now);
    this.starts.set(tile, recent);
    if (this.muted || !this.player || clip.volume === 0) return false;
    this.player.play(tile, clip);
    if (!this.heard.has(tile)) {
      this.heard.add(tile);
      try {
        void Promise.resolve(this.record({ action: 'ui.tile.sound', details: { tile } })).catch(
          () => {},
        );
      } catch {
        // Best effort, as every interface audit.
      }
    }
    return true;
  }

  stop(tile: string) {
    this.starts.delete(tile);
    this.player?.stop(tile);
  }

  setMuted(muted: boolean) {
    this.muted = muted;
    if (muted) this.player?.stopAll();
  }

  setPlayer(player: SoundOutput | null) {
    this.player = player;
  }
}

/** The part of the Web Audio context the player uses. */
export interface SoundContext {
  readonly state: string;
  resume(): Promise<void>;
  decodeAudioData(data: ArrayBuffer): Promise<AudioBuffer>;
  createGain(): GainNode;
  createBufferSource(): AudioBufferSourceNode;
  readonly destination: AudioNode;
}

/** The bytes of a base64 data URL, decoded here: the page's policy lets no fetch read data URLs. */
function dataBytes(src: string): ArrayBuffer {
  const binary = atob(src.slice(src.indexOf(',') + 1));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes.buffer;
}

/** Plays one clip per tile through Web Audio, decoding each URL once (the last 16 kept). */
export class SoundPlayer implements SoundOutput {
  private context: SoundContext | null = null;
  private readonly cache = new Map<string, AudioBuffer>();
  private readonly playing = new Map<string, AudioBufferSourceNode>();
  /** A sound still decoding when its tile stops or plays again never starts. */
  private readonly pending = new Map<string, object>();
  private readonly resume = () => void this.context?.resume().catch(() => {});

  constructor(
    private readonly createContext: () => SoundContext,
    private readonly events: Pick<EventTarget, 'addEventListener' | 'removeEventListener'>,
  ) {}

  private ensureContext(): SoundContext {
    if (!this.context) {
      this.context = this.createContext();
      // Browsers start audio only after the user interacted with the page.
      this.events.addEventListener('pointerdown', this.resume, true);
      this.events.addEventListener('keydown', this.resume, true);
    }
    return this.context;
  }

  private async decode(context: SoundContext, src: string): Promise<AudioBuffer> {
    const cached = this.cache.get(src);
    if (cached) {
      this.cache.delete(src);
      this.cache.set(src, cached);
      return cached;
    }
    const buffer = await context.decodeAudioData(dataBytes(src));
    this.cache.set(src, buffer);
    while (this.cache.size > soundLimits.cached) {
      this.cache.delete(this.cache.keys().next().value as string);
    }
    return buffer;
  }

  play(tile: string, clip: SoundClip) {
    this.stop(tile);
    const token = {};
    this.pending.set(tile, token);
    void (async () => {
      try {
        const context = this.ensureContext();
        if (context.state !== 'running') await context.resume();
        const buffer = await this.decode(context, clip.src);
        if (this.pending.get(tile) !== token) return;
        this.pending.delete(tile);
        const gain = context.createGain();
        gain.gain.value = clip.volume;
        gain.connect(context.destination);
        const source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(gain);
        source.onended = () => {
          if (this.playing.get(tile) === source) this.playing.delete(tile);
          source.disconnect();
          gain.disconnect();
        };
        this.playing.set(tile, source);
        source.start();
      } catch {
        // A context that cannot run yet or a clip that does not decode drops the sound.
        if (this.pending.get(tile) === token) this.pending.delete(tile);
      }
    })();
  }

  stop(tile: string) {
    this.pending.delete(tile);
    const source = this.playing.get(tile);
    if (!source) return;
    this.playing.delete(tile);
    try {
      source.stop();
    } catch {
      // Already ended.
    }
  }

  stopAll() {
    for (const tile of [...this.pending.keys(), ...this.playing.keys()]) this.stop(tile);
  }

  dispose() {
    this.events.removeEventListener('pointerdown', this.resume, true);
    this.events.removeEventListener('keydown', this.resume, true);
    this.stopAll();
  }
}

/** The page's audio context, or null where it has none that works. */
export function pageAudioContext(): (() => SoundContext) | null {
  const Ctor =
    typeof window === 'undefined'
      ? undefined
      : (window.AudioContext ??
        (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext);
  return Ctor ? () => new Ctor() : null;
}
