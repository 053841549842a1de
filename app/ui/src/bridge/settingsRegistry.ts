import registryDocument from '@registry';
import type { Json } from './types';

export type SettingType = 'boolean' | 'number' | 'enum' | 'string' | 'profiles' | 'keybindings';

export interface SettingDef {
  key: string;
  type: SettingType;
  values?: string[];
  min?: number;
  max?: number;
  integer?: boolean;
  maxLength?: number;
  default: Json;
  category: string;
  scope: string;
  tags?: string[];
  since: string;
  machine?: boolean;
}

export type RefusalReason = 'unknown' | 'type' | 'range' | 'integer' | 'choice' | 'length';

export type Validation = { ok: true; value: Json } | { ok: false; reason: RefusalReason };

export interface SettingsRegistry {
  readonly definitions: readonly SettingDef[];
  find(key: string): SettingDef | undefined;
  defaults(): Record<string, Json>;
  /** The value to store, or why the core would refuse it. */
  validate(key: string, value: unknown): Validation;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

export function createRegistry(definitions: readonly SettingDef[]): SettingsRegistry {
  const byKey = new Map(definitions.map((d) => [d.key, d]));
  return {
    definitions,
    find: (key) => byKey.get(key),
    defaults() {
      const out: Record<string, Json> = {};
      for (const d of definitions) out[d.key] = structuredClone(d.default);
      return out;
    },
    validate(key, value) {
      const def = byKey.get(key);
      if (!def) return { ok: false, reason: 'unknown' };
      switch (def.type) {
        case 'boolean':
          return typeof value === 'boolean' ? { ok: true, value } : { ok: false, reason: 'type' };
        case 'number': {
          if (typeof value !== 'number') return { ok: false, reason: 'type' };
          const min = def.min ?? -Infinity;
          const max = def.max ?? Infinity;
          if (!Number.isFinite(value) || value < min || value > max) {
            return { ok: false, reason: 'range' };
          }
          if (def.integer && !Number.isInteger(value)) return { ok: false, reason: 'integer' };
          return { ok: true, value };
        }
        case 'enum':
          return typeof value === 'string' && (def.values ?? []).includes(value)
            ? { ok: true, value }
            : { ok: false, reason: 'choice' };
        case 'string':
          if (typeof value !== 'string') return { ok: false, reason: 'type' };
          if (def.maxLength !== undefined && [...value].length > def.maxLength) {
            return { ok: false, reason: 'length' };
          }
          return { ok: true, value };
        case 'profiles':
          return Array.isArray(value) && value.every(isPlainObject)
            ? { ok: true, value: value as Json }
            : { ok: false, reason: 'type' };
        case 'keybindings':
          return isPlainObject(value)
            ? { ok: true, value: value as Json }
            : { ok: false, reason: 'type' };
      }
    },
  };
}

/** The interface's copy of the core's settings registry: the same document, read at build time. */
export const SettingsRegistryCopy: SettingsRegistry = createRegistry(
  (registryDocument as unknown as { settings: SettingDef[] }).settings,
);
