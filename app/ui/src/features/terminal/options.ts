import type { ITerminalOptions } from '@xterm/xterm';
import type { Json } from '../../bridge/types';
import { rootToken, type TokenReader } from '../theme';

// The terminal widget's options as the settings ask for them; missing or mistyped values fall
// back to the built-in defaults so a damaged settings file never leaves a pane unusable.

const num = (v: Json | undefined, fallback: number) =>
  typeof v === 'number' && Number.isFinite(v) ? v : fallback;

export function terminalFontSize(values: Record<string, Json>): number {
  return num(values['terminal.fontSize'], 13);
}

export function terminalOptions(
  values: Record<string, Json>,
  read: TokenReader = rootToken,
  reducedMotion = prefersReducedMotion(),
): ITerminalOptions {
  const family =
    typeof values['terminal.fontFamily'] === 'string' ? values['terminal.fontFamily'].trim() : '';
  const cursor = values['terminal.cursorStyle'];
  return {
    fontFamily: family || read('--qv-font-mono') || 'Menlo, Monaco, Consolas, monospace',
    fontSize: terminalFontSize(values),
    lineHeight: num(values['terminal.lineHeight'], 1.2),
    scrollback: num(values['terminal.scrollback'], 10_000),
    cursorStyle: cursor === 'block' || cursor === 'underline' ? cursor : 'bar',
    cursorBlink: values['terminal.cursorBlink'] !== false && !reducedMotion,
  };
}

function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

const hex6 = /^#[0-9a-fA-F]{6}$/;

/** Find-match colours from the theme; the search add-on takes six-digit hex colours only. */
export function findDecorations(read: TokenReader = rootToken) {
  const colour = (name: string, fallback: string) => {
    const v = read(name);
    return hex6.test(v) ? v : fallback;
  };
  const accent = colour('--qv-color-accent', '#8B6CFF');
  return {
    matchBackground: colour('--qv-color-border-strong', '#2C3245'),
    matchOverviewRuler: colour('--qv-color-accent-3', '#F5B451'),
    activeMatchBackground: accent,
    activeMatchColorOverviewRuler: accent,
  };
}
