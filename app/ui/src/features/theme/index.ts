export * from './palettes';
export {
  applyMode,
  applyPalette,
  createThemeController,
  resolveMode,
  systemPrefersDark,
  watchSystemScheme,
} from './controller';
export type { ThemeController, ThemeControllerOptions } from './controller';
export { terminalTheme, rootToken } from './terminalTheme';
export type { TerminalColours, TokenReader } from './terminalTheme';
export { Icon, iconNames } from './Icon';
export { IconButton, type IconButtonProps } from './IconButton';
export type { IconName } from './Icon';
export { useSystemDark } from './useSystemDark';
export { applyInstalledFonts } from './installedFonts';
