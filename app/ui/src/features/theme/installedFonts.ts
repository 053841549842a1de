import tokenSheet from '../../styles/tokens.css?raw';
import { installedFontTokens } from './fontFamilies';

/**
 * Writes the font tokens inline on the root with only the families the window shell found
 * installed, before anything is laid out. Without that answer (the browser preview) the style
 * sheet's lists stay.
 */
export function applyInstalledFonts(
  installed: readonly string[] | null | undefined,
  root: HTMLElement = document.documentElement,
): void {
  if (!installed) return;
  for (const [token, value] of Object.entries(installedFontTokens(tokenSheet, installed))) {
    root.style.setProperty(token, value);
  }
}
