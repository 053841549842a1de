export { SettingsFileNotice } from './SettingsFileNotice';
export { SettingsSheet } from './SettingsSheet';
export type { SettingsSheetProps } from './SettingsSheet';
export {
  defaultFontName,
  precheckSetting,
  settingHelpAnchor,
  settingMessageId,
  settingsPages,
} from './model';
export type { SettingsPage } from './model';
export { parseEnvLines, profileFromForm, profileIdFor, storedProfiles } from './profiles';
export type { ProfileForm, ShellProfile } from './profiles';
export { LanguageSelect } from './LanguageSelect';
export { ThemeModeControl } from './ThemeModeControl';
export { ThemePicker } from './ThemePicker';
