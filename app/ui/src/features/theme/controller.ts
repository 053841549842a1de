import {
  palettes,
  paletteTokenNames,
  paletteTokens,
  type PaletteName,
  type ResolvedMode,
  type ThemeMode,
} from './palettes';

const darkQuery = '(prefers-color-scheme: dark)';

function mediaQuery(): MediaQueryList | null {
  if (typeof window === 'undefined' || typeof window.matchMedia !== 'function') return null;
  try {
    return window.matchMedia(darkQuery);
  } catch {
    return null;
  }
}

export function systemPrefersDark(): boolean {
  return mediaQuery()?.matches ?? false;
}

/** Subscribes to changes of the system's colour-scheme preference; a no-op without media queries. */
export function watchSystemScheme(callback: () => void): () => void {
  const query = mediaQuery();
  if (!query) return () => {};
  query.addEventListener('change', callback);
  return () => query.removeEventListener('change', callback);
}

export function resolveMode(mode: ThemeMode, prefersDark: boolean): ResolvedMode {
  if (mode === 'light' || mode === 'dark') return mode;
  return prefersDark ? 'dark' : 'light';
}

/** System leaves the choice to the style sheet's media query; light and dark pin it. */
export function applyMode(mode: ThemeMode, root: HTMLElement = document.documentElement): void {
  if (mode === 'system') root.removeAttribute('data-theme');
  else root.setAttribute('data-theme', mode);
}

/** Mosaic lives in the style sheet; the other palettes write their tokens inline on the root. */
export function applyPalette(
  name: PaletteName,
  mode: ResolvedMode,
  root: HTMLElement = document.documentElement,
): void {
  for (const token of paletteTokenNames) root.style.removeProperty(token);
  if (name === 'mosaic') {
    root.removeAttribute('data-theme-name');
    return;
  }
  for (const [token, value] of Object.entries(paletteTokens(palettes[name][mode], mode))) {
    root.style.setProperty(token, value);
  }
  root.setAttribute('data-theme-name', name);
}

export interface ThemeControllerOptions {
  apply?: (mode: ThemeMode) => void;
  applyName?: (name: PaletteName, mode: ResolvedMode) => void;
  prefersDark?: () => boolean;
  watchSystem?: (callback: () => void) => () => void;
}

export interface ThemeController {
  applyMode(mode: ThemeMode): void;
  paint(mode: ThemeMode, name: PaletteName): void;
  /** Subscribes once for the controller's life; later calls do nothing. */
  follow(callback: () => void): void;
}

export function createThemeController(options: ThemeControllerOptions = {}): ThemeController {
  const apply = options.apply ?? ((mode: ThemeMode) => applyMode(mode));
  const applyName =
    options.applyName ?? ((name: PaletteName, mode: ResolvedMode) => applyPalette(name, mode));
  const prefersDark = options.prefersDark ?? systemPrefersDark;
  const watchSystem = options.watchSystem ?? watchSystemScheme;
  let following = false;
  return {
    applyMode: (mode) => apply(mode),
    paint: (mode, name) => applyName(name, resolveMode(mode, prefersDark())),
    follow(callback) {
      if (following) return;
      following = true;
      watchSystem(callback);
    },
  };
}
