export interface TerminalColours {
  background?: string;
  foreground?: string;
  cursor?: string;
  cursorAccent?: string;
  selectionBackground?: string;
  scrollbarSliderBackground?: string;
  black?: string;
  red?: string;
  green?: string;
  yellow?: string;
  blue?: string;
  magenta?: string;
  cyan?: string;
  white?: string;
  brightBlack?: string;
  brightRed?: string;
  brightGreen?: string;
  brightYellow?: string;
  brightBlue?: string;
  brightMagenta?: string;
  brightCyan?: string;
  brightWhite?: string;
}

export type TokenReader = (name: string) => string;

/** Reads a custom property of the document root, trimmed; empty when unset. */
export function rootToken(name: string): string {
  return getComputedStyle(document.documentElement).getPropertyValue(name).trim();
}

/**
 * The terminal widget's colours from the current tokens. An empty token is left out so that the
 * widget keeps its own default for that colour.
 */
export function terminalTheme(read: TokenReader = rootToken): TerminalColours {
  const theme: TerminalColours = {};
  const set = (key: keyof TerminalColours, ...names: string[]) => {
    for (const name of names) {
      const value = read(name);
      if (value) {
        theme[key] = value;
        return;
      }
    }
  };
  set('background', '--qv-color-surface-sunken');
  set('foreground', '--qv-color-text-primary');
  set('cursor', '--qv-color-accent');
  set('cursorAccent', '--qv-color-surface-sunken');
  set('selectionBackground', '--qv-color-accent-soft');
  set('scrollbarSliderBackground', '--qv-color-border-strong');
  for (const c of [
    'black',
    'red',
    'green',
    'yellow',
    'blue',
    'magenta',
    'cyan',
    'white',
  ] as const) {
    set(c, `--qv-ansi-${c}`);
  }
  set('brightBlack', '--qv-ansi-bright-black', '--qv-ansi-black');
  for (const c of ['red', 'green', 'yellow', 'blue', 'magenta', 'cyan'] as const) {
    const bright = `bright${c[0].toUpperCase()}${c.slice(1)}` as keyof TerminalColours;
    set(bright, `--qv-ansi-${c}`);
  }
  set('brightWhite', '--qv-color-text-primary', '--qv-ansi-white');
  return theme;
}
