// A tile's tile.json: its checks and texts, the permission names and their classes, and the
// fingerprint of what the user agrees to.
import type { TileRegistrations } from './registrations';

export interface PermissionRequest {
  permission: string;
  reason: string | null;
}

export interface TileManifest {
  id: string;
  version: string;
  name: string;
  description: string | null;
  permissions: PermissionRequest[];
}

export type ManifestCheck = { ok: true; manifest: TileManifest } | { ok: false; error: string };

/** The publisher only the tiles carried in the interface may use. */
export const reservedPublisher = 'quorvane';

const members = new Set(['$schema', 'id', 'version', 'name', 'description', 'permissions']);
const idPart = '[a-z][a-z0-9-]{0,63}';
const tileId = new RegExp(`^${idPart}\\.${idPart}$`);
const semver = /^\d+\.\d+\.\d+(?:-[0-9A-Za-z.-]+)?(?:\+[0-9A-Za-z.-]+)?$/;
const permissionName = /^\S(?:[\x20-\x7e]{0,254}\S)?$/u;
const objectForm = '{ "permission": "reason" }';

const fail = (error: string): ManifestCheck => ({ ok: false, error });
const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const nonBlank = (value: unknown): value is string =>
  typeof value === 'string' && value.trim() !== '';

/** Whether a text is a tile id: publisher.name in lowercase, each part starting with a letter. */
export function isTileId(value: unknown): value is string {
  return typeof value === 'string' && tileId.test(value);
}

/** The name a tile without one shows: focus-timer gives Focus Timer. */
export function nameFromId(id: string): string {
  return id
    .slice(id.indexOf('.') + 1)
    .split('-')
    .filter((piece) => piece !== '')
    .map((piece) => piece.charAt(0).toUpperCase() + piece.slice(1))
    .join(' ');
}

function checkPermissions(raw: unknown): PermissionRequest[] | string {
  if (raw === undefined) return [];
  if (!Array.isArray(raw)) return 'permissions must be a list';
  if (raw.length > 64) return 'a tile may ask for at most 64 permissions';
  const requests: PermissionRequest[] = [];
  const seen = new Set<string>();
  for (const entry of raw) {
    let name: string;
    let reason: string | null = null;
    if (typeof entry === 'string') {
      name = entry;
    } else if (isRecord(entry)) {
      const keys = Object.keys(entry);
      if (keys.length !== 1 || typeof entry[keys[0]] !== 'string') {
        return `a permission object must be ${objectForm}`;
      }
      name = keys[0];
      const text = (entry[name] as string).trim().slice(0, 200);
      reason = text === '' ? null : text;
    } else {
      return `each permission must be a string or ${objectForm}`;
    }
    if (!permissionName.test(name)) return `invalid permission "${name.slice(0, 40)}"`;
    if (seen.has(name)) continue;
    seen.add(name);
    requests.push({ permission: name, reason });
  }
  return requests;
}

/** A tile.json text checked; the first rule it breaks gives its error text. */
export function parseTileManifest(text: string, bundled: boolean): ManifestCheck {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return fail('tile.json is not valid JSON');
  }
  if (!isRecord(value)) return fail('tile.json must be an object');
  const unknown = Object.keys(value).find((key) => !members.has(key));
  if (unknown !== undefined) return fail(`unknown field "${unknown}"`);
  const id = value.id;
  if (!isTileId(id)) return fail('id must be publisher.name in lowercase, starting with letters');
  if (id.split('.')[0] === reservedPublisher && !bundled) {
    return fail(`the publisher "${reservedPublisher}" is reserved`);
  }
  const version = value.version;
  if (typeof version !== 'string' || version.length > 64 || !semver.test(version)) {
    return fail('version must be a SemVer version such as 1.0.0');
  }
  for (const member of ['name', 'description'] as const) {
    if (value[member] !== undefined && !nonBlank(value[member])) {
      return fail(`${member} must be a non-empty string`);
    }
  }
  const permissions = checkPermissions(value.permissions);
  if (typeof permissions === 'string') return fail(permissions);
  const name = nonBlank(value.name) ? value.name.trim().slice(0, 80) : nameFromId(id);
  const description = nonBlank(value.description) ? value.description.trim().slice(0, 200) : null;
  return { ok: true, manifest: { id, version, name, description, permissions } };
}

/** The permissions this version can grant. */
export const availablePermissions = [
  'window.curtain',
  'window.protect',
  'window.lock',
  'window.overlay',
  'sound.play',
] as const;

export type PermissionClass = 'available' | 'future' | 'unknown';

const availableSet: ReadonlySet<string> = new Set(availablePermissions);
const futurePrefixes = ['run:', 'net:', 'read:', 'write:', 'mcp:', 'settings:'];
const futureNames = new Set([
  'terminal.read',
  'terminal.write',
  'terminal.create',
  'blocks.read',
  'composer.read',
  'composer.write',
  'clipboard.read',
  'clipboard.write',
  'agent.run',
]);

export function permissionClass(name: string): PermissionClass {
  if (availableSet.has(name)) return 'available';
  if (futureNames.has(name) || futurePrefixes.some((p) => name.startsWith(p))) return 'future';
  return 'unknown';
}

/** The message id that names a permission on the consent sheet. */
export function permissionLabel(name: string): string {
  return availableSet.has(name)
    ? `tile-perm-${name.replaceAll('.', '-')}`
    : 'tile-perm-unavailable';
}

/**
 * The lowercase hex SHA-256 of what the user agrees to: command ids and setting keys in order, the
 * hooked events and every requested permission as sets. Texts, defaults and code do not count.
 */
export async function consentFingerprint(
  lock: TileRegistrations,
  permissions: readonly string[],
): Promise<string> {
  const text = JSON.stringify({
    commands: lock.commands.map((c) => c.id),
    settings: lock.settings.map((s) => s.key),
    hooks: [...new Set(lock.hooks.map((h) => h.event))].sort(),
    permissions: [...new Set(permissions)].sort(),
  });
  const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(text));
  return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
}
