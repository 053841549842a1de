import { searchable, type Translate } from '../i18n';
import {
  SettingsRegistryCopy,
  type RefusalReason,
  type SettingDef,
  type SettingsRegistry,
} from '../../bridge/settingsRegistry';

/** The sheet's pages in order; the last two are filled by the tiles and the screen lock. */
export const settingsPages = [
  'appearance',
  'terminal',
  'profiles',
  'keyboard',
  'updates',
  'tiles',
  'lock',
] as const;

export type SettingsPage = (typeof settingsPages)[number];

export function isSettingsPage(value: unknown): value is SettingsPage {
  return typeof value === 'string' && (settingsPages as readonly string[]).includes(value);
}

/**
 * The message id stem of a setting: dots become dashes and each capital that follows a lower-case
 * letter or digit starts a new dash-separated word (`terminal.fontFamily` gives
 * "setting-terminal-font-family").
 */
export function settingMessageId(key: string): string {
  const kebab = key.replace(/\./g, '-').replace(/([a-z0-9])([A-Z])/g, '$1-$2');
  return `setting-${kebab.toLowerCase()}`;
}

export const settingHelpAnchor = (key: string) => `setting:${key}`;

/** Settings edited by a dedicated editor instead of a row. */
export const isRowSetting = (def: SettingDef) =>
  def.type !== 'profiles' && def.type !== 'keybindings';

/**
 * Why the core would refuse `value` for `key`, checked before anything is sent; null when it
 * passes. A number field that reads as no number (NaN) is a wrong type, not a value out of range.
 */
export function precheckSetting(
  key: string,
  value: unknown,
  registry: SettingsRegistry = SettingsRegistryCopy,
): RefusalReason | null {
  const def = registry.find(key);
  if (def?.type === 'number' && typeof value === 'number' && !Number.isFinite(value)) {
    return 'type';
  }
  const checked = registry.validate(key, value);
  return checked.ok ? null : checked.reason;
}

/** What a search is matched against: label, description, key and tags. */
export function settingSearchText(def: SettingDef, t: Translate, locale: string): string {
  const id = settingMessageId(def.key);
  const parts = [t(`${id}-label`), t(`${id}-description`), def.key, ...(def.tags ?? [])];
  return searchable(parts.join(' '), locale);
}

export interface SettingsFilter {
  query: string;
  modifiedOnly: boolean;
}

export const isFilterActive = (f: SettingsFilter) => f.query.trim() !== '' || f.modifiedOnly;

export function settingMatches(
  def: SettingDef,
  filter: SettingsFilter,
  modified: readonly string[],
  t: Translate,
  locale: string,
): boolean {
  if (filter.modifiedOnly && !modified.includes(def.key)) return false;
  const query = filter.query.trim().toLocaleLowerCase(locale);
  return query === '' || settingSearchText(def, t, locale).includes(query);
}

/** The font named in the font family field's placeholder: the default of the user's system. */
export function defaultFontName(platform: string, userAgent: string): string {
  const names = `${platform} ${userAgent}`;
  if (/mac|iphone|ipad/i.test(names)) return 'Menlo';
  if (/\bwin/i.test(names)) return 'Consolas';
  return 'Droid Sans Mono';
}
