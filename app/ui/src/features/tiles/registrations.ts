// What a tile may register, checked on the host side: the worker's messages are the tile's own
// and are never trusted.

/** The ten events a tile can listen to. */
export const tileEvents = [
  'app.ready',
  'window.focused',
  'window.blurred',
  'user.idle',
  'user.active',
  'setting.changed',
  'curtain.dismissed',
  'overlay.pointer',
  'overlay.layout',
  'overlay.hidden',
] as const;

export type TileEvent = (typeof tileEvents)[number];
export type SettingValue = boolean | number | string;

export interface CommandRegistration {
  kind: 'command';
  reg: string;
  id: string;
  title: string;
  mac: string;
  other: string;
}

export interface SettingChoice {
  value: string;
  label: string;
}

export interface SettingRegistration {
  kind: 'setting';
  reg: string;
  key: string;
  default: SettingValue;
  description: string;
  choices?: SettingChoice[];
}

export interface HookRegistration {
  kind: 'hook';
  reg: string;
  event: TileEvent;
  mode: 'observe';
}

export type TileRegistration = CommandRegistration | SettingRegistration | HookRegistration;

export interface TileRegistrations {
  commands: CommandRegistration[];
  settings: SettingRegistration[];
  hooks: HookRegistration[];
  lateRegistrations: boolean;
}

export const noRegistrations: TileRegistrations = Object.freeze({
  commands: [],
  settings: [],
  hooks: [],
  lateRegistrations: false,
}) as TileRegistrations;

/** Most registrations of one kind a tile may make. */
export const maxRegistrationsPerKind = 50;

const regId = /^r\d{1,6}$/;
const commandId = /^[a-z][a-z0-9-]{0,63}$/;
const settingKey = /^[A-Za-z][A-Za-z0-9_.-]{0,63}$/;
const eventSet: ReadonlySet<string> = new Set(tileEvents);

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);
const quoted = (value: string) => `"${value}"`;

/** A command id made from its title: decomposed, lowercased, runs outside a-z and 0-9 made "-". */
export function commandSlug(title: string): string {
  return title
    .normalize('NFKD')
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, '-')
    .replace(/^[^a-z]+/, '')
    .replace(/-+$/, '')
    .slice(0, 64)
    .replace(/-+$/, '');
}

/** A setting's default or stored value: a boolean, a finite number or a text of 1000 at most. */
export function isSettingValue(value: unknown): value is SettingValue {
  return (
    typeof value === 'boolean' ||
    (typeof value === 'number' && Number.isFinite(value)) ||
    (typeof value === 'string' && value.length <= 1000)
  );
}

function checkCommand(raw: Record<string, unknown>, reg: string): CommandRegistration | string {
  const title = typeof raw.title === 'string' ? raw.title.trim() : '';
  if (title.length < 1 || title.length > 120) {
    return 'a command needs a title of up to 120 characters';
  }
  const id = raw.id === undefined || raw.id === null ? commandSlug(title) : raw.id;
  if (typeof id !== 'string' || !commandId.test(id)) {
    return `command ${quoted(title.slice(0, 40))} needs an id: lowercase letters, digits and hyphens`;
  }
  const key = raw.key;
  const chord = (value: unknown) =>
    value === undefined || value === null
      ? ''
      : typeof value === 'string' && value.length <= 40
        ? value
        : null;
  let mac: string | null = '';
  let other: string | null = '';
  if (typeof key === 'string') {
    mac = other = key.length <= 40 ? key : null;
  } else if (isRecord(key)) {
    mac = chord(key.mac);
    other = chord(key.other);
  } else if (key !== undefined && key !== null) {
    mac = other = null;
  }
  if (mac === null || other === null) return 'a shortcut must be a string or { mac, other }';
  return { kind: 'command', reg, id, title, mac, other };
}

function checkSetting(raw: Record<string, unknown>, reg: string): SettingRegistration | string {
  const key = raw.key;
  if (typeof key !== 'string' || !settingKey.test(key)) return 'invalid setting key';
  const value = raw.default;
  if (!isSettingValue(value)) {
    return `setting ${quoted(key)} needs a true/false, number or text default`;
  }
  const description = typeof raw.description === 'string' ? raw.description.slice(0, 200) : '';
  const setting: SettingRegistration = { kind: 'setting', reg, key, default: value, description };
  if (raw.choices === undefined) return setting;
  const choices = raw.choices;
  const badChoices = `setting ${quoted(key)} needs 2 to 24 choices with distinct values`;
  if (!Array.isArray(choices) || choices.length < 2 || choices.length > 24) return badChoices;
  const seen = new Set<string>();
  const checked: SettingChoice[] = [];
  for (const entry of choices) {
    const choice = isRecord(entry) ? entry.value : undefined;
    if (typeof choice !== 'string' || choice === '' || choice.length > 64 || seen.has(choice)) {
      return badChoices;
    }
    seen.add(choice);
    const label = entry.label;
    checked.push({
      value: choice,
      label: typeof label === 'string' && label.trim() !== '' ? label.slice(0, 80) : choice,
    });
  }
  if (typeof value !== 'string' || !seen.has(value)) {
    return `setting ${quoted(key)} needs a default that is one of its choices`;
  }
  return { ...setting, choices: checked };
}

function checkHook(raw: Record<string, unknown>, reg: string): HookRegistration | string {
  if (raw.mode !== 'observe') return 'only qv.on is available in this version';
  const event = raw.event;
  if (typeof event !== 'string' || !eventSet.has(event)) {
    return `unknown event ${quoted(String(event).slice(0, 40))}`;
  }
  return { kind: 'hook', reg, event: event as TileEvent, mode: 'observe' };
}

/** One registration as the worker reported it, checked; or the text of the first rule it breaks. */
export function checkRegistration(raw: unknown): TileRegistration | string {
  if (!isRecord(raw)) return 'a registration must be an object';
  const reg = raw.reg;
  if (typeof reg !== 'string' || !regId.test(reg)) return 'bad registration id';
  switch (raw.kind) {
    case 'command':
      return checkCommand(raw, reg);
    case 'setting':
      return checkSetting(raw, reg);
    case 'hook':
      return checkHook(raw, reg);
    default:
      return 'unknown registration kind';
  }
}

/** Checked registrations sorted into their kinds, or the text of the first conflict. */
export function collectRegistrations(
  list: readonly TileRegistration[],
  late: boolean,
): TileRegistrations | string {
  const lock: TileRegistrations = {
    commands: [],
    settings: [],
    hooks: [],
    lateRegistrations: late,
  };
  const ids = new Set<string>();
  const keys = new Set<string>();
  for (const registration of list) {
    if (registration.kind === 'command') {
      if (ids.has(registration.id)) return `two commands share the id ${quoted(registration.id)}`;
      ids.add(registration.id);
      lock.commands.push(registration);
    } else if (registration.kind === 'setting') {
      if (keys.has(registration.key))
        return `two settings share the key ${quoted(registration.key)}`;
      keys.add(registration.key);
      lock.settings.push(registration);
    } else {
      lock.hooks.push(registration);
    }
  }
  if (
    lock.commands.length > maxRegistrationsPerKind ||
    lock.settings.length > maxRegistrationsPerKind ||
    lock.hooks.length > maxRegistrationsPerKind
  ) {
    return 'a tile may register at most 50 of each kind';
  }
  return lock;
}

/** Whether a live start registered what the dry run did: the same ids for the same things, in order. */
export function sameRegistrations(a: TileRegistrations, b: TileRegistrations): boolean {
  const same = <T>(x: readonly T[], y: readonly T[], key: (item: T) => string) =>
    x.length === y.length && x.every((item, i) => key(item) === key(y[i]));
  return (
    same(a.commands, b.commands, (c) => `${c.reg}\n${c.id}`) &&
    same(a.settings, b.settings, (s) => `${s.reg}\n${s.key}`) &&
    same(a.hooks, b.hooks, (h) => `${h.reg}\n${h.event}`)
  );
}
