export { CommandPalette } from './CommandPalette';
export { maxShown, rankCommands, scoreMatch } from './ranking';
export type { PaletteItem } from './ranking';
export { maxRecent, pushRecent, readRecent, recentKey } from './recent';
