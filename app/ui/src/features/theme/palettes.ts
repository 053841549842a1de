export type ThemeMode = 'system' | 'light' | 'dark';
export type ResolvedMode = 'light' | 'dark';
export type PaletteName = 'mosaic' | 'paper' | 'deep-sea' | 'ember' | 'orchid';

export const themeModes: readonly ThemeMode[] = ['system', 'light', 'dark'];
export const paletteNames: readonly PaletteName[] = [
  'mosaic',
  'paper',
  'deep-sea',
  'ember',
  'orchid',
];

export function isThemeMode(value: unknown): value is ThemeMode {
  return typeof value === 'string' && (themeModes as readonly string[]).includes(value);
}

export function isPaletteName(value: unknown): value is PaletteName {
  return typeof value === 'string' && (paletteNames as readonly string[]).includes(value);
}

export interface AnsiColours {
  black: string;
  red: string;
  green: string;
  yellow: string;
  blue: string;
  magenta: string;
  cyan: string;
  white: string;
  brightBlack: string;
}

export interface PaletteColours {
  canvas: string;
  base: string;
  raised: string;
  sunken: string;
  hover: string;
  borderSubtle: string;
  borderStrong: string;
  text: string;
  text2: string;
  muted: string;
  accent: string;
  accent2: string;
  accent3: string;
  onAccent: string;
  success: string;
  error: string;
  warning: string;
  info: string;
  ansi: AnsiColours;
}

type Looks = Record<ResolvedMode, PaletteColours>;

// Mosaic's looks repeat the style sheet's own values; they serve the swatches and the tests.
// The other palettes keep primary and secondary text at WCAG AA against every surface.
// prettier-ignore
export const palettes: Record<PaletteName, Looks> = {
  mosaic: {
    dark: {
      canvas: '#0a0b10', base: '#11131b', raised: '#171a25', sunken: '#0d0f15', hover: '#1d2130',
      borderSubtle: '#1f2331', borderStrong: '#2c3245', text: '#e8eaf2', text2: '#a3a9bc',
      muted: '#6b7186', accent: '#8b6cff', accent2: '#22d3ee', accent3: '#f5b451',
      onAccent: '#ffffff', success: '#3dd68c', error: '#ff5d73', warning: '#f5b451',
      info: '#4fb3ff',
      ansi: {
        black: '#1b1e2b', red: '#ff5d73', green: '#3dd68c', yellow: '#f5b451', blue: '#6ca8ff',
        magenta: '#b78cff', cyan: '#22d3ee', white: '#c9cedd', brightBlack: '#545b73',
      },
    },
    light: {
      canvas: '#f6f7fb', base: '#ffffff', raised: '#ffffff', sunken: '#f0f2f7', hover: '#f1f2f8',
      borderSubtle: '#e6e8f0', borderStrong: '#d3d7e3', text: '#151826', text2: '#4a5068',
      muted: '#6e748c', accent: '#6a4df5', accent2: '#0ea5c6', accent3: '#d98a1c',
      onAccent: '#ffffff', success: '#12a86a', error: '#e23d55', warning: '#b97a0e',
      info: '#1f7fe0',
      ansi: {
        black: '#2a2e3f', red: '#d2334b', green: '#0e8f5a', yellow: '#a86b00', blue: '#2766d9',
        magenta: '#8a44d8', cyan: '#0c8aa6', white: '#4a5068', brightBlack: '#8a90a6',
      },
    },
  },
  paper: {
    dark: {
      canvas: '#151411', base: '#1c1a16', raised: '#23211c', sunken: '#100f0c', hover: '#2b2822',
      borderSubtle: '#2e2b24', borderStrong: '#433e34', text: '#ece6d8', text2: '#bdb5a3',
      muted: '#8a8373', accent: '#e07a4f', accent2: '#6aa7e0', accent3: '#d9b15c',
      onAccent: '#151411', success: '#7cc493', error: '#ef6f5e', warning: '#e0a84a',
      info: '#6aa7e0',
      ansi: {
        black: '#2a2722', red: '#ef6f5e', green: '#8cc084', yellow: '#e0b45a', blue: '#6aa7e0',
        magenta: '#c98bc2', cyan: '#6cc3bd', white: '#d8d0bf', brightBlack: '#6b6457',
      },
    },
    light: {
      canvas: '#f4f1e8', base: '#fbf9f3', raised: '#fffdf8', sunken: '#ece8dc', hover: '#efeadf',
      borderSubtle: '#e4dfd1', borderStrong: '#d2cbb9', text: '#23211c', text2: '#4f4a40',
      muted: '#6e675a', accent: '#b4532a', accent2: '#2a6fb4', accent3: '#9a6b12',
      onAccent: '#ffffff', success: '#2f7d4a', error: '#b83a2e', warning: '#8f630f',
      info: '#2a6fb4',
      ansi: {
        black: '#2b2823', red: '#b83a2e', green: '#3c7a3a', yellow: '#8a6410', blue: '#2a6fb4',
        magenta: '#8c3f86', cyan: '#1f7a78', white: '#5b5548', brightBlack: '#8a8373',
      },
    },
  },
  'deep-sea': {
    dark: {
      canvas: '#04131b', base: '#071c27', raised: '#0b2633', sunken: '#020d14', hover: '#0f2f3e',
      borderSubtle: '#113241', borderStrong: '#1c4a5e', text: '#d6f3ff', text2: '#9cc4d4',
      muted: '#6c93a3', accent: '#3fd0c9', accent2: '#7ab8ff', accent3: '#f2c14e',
      onAccent: '#04131b', success: '#4fd49a', error: '#ff6b7d', warning: '#f2c14e',
      info: '#7ab8ff',
      ansi: {
        black: '#12303d', red: '#ff6b7d', green: '#4fd49a', yellow: '#f2c14e', blue: '#7ab8ff',
        magenta: '#c49bff', cyan: '#3fd0c9', white: '#b9dbe7', brightBlack: '#4d7384',
      },
    },
    light: {
      canvas: '#eef6f8', base: '#f7fbfc', raised: '#ffffff', sunken: '#e3eff3', hover: '#e6f1f4',
      borderSubtle: '#d5e5ea', borderStrong: '#b9d1d9', text: '#0b2633', text2: '#2f5160',
      muted: '#537482', accent: '#0b7f86', accent2: '#2a6fc9', accent3: '#a5670a',
      onAccent: '#ffffff', success: '#17815a', error: '#c8334a', warning: '#8a5c00',
      info: '#2a6fc9',
      ansi: {
        black: '#163542', red: '#c8334a', green: '#17815a', yellow: '#8a6200', blue: '#2a6fc9',
        magenta: '#8447c4', cyan: '#0b7f86', white: '#4a6a78', brightBlack: '#7b97a3',
      },
    },
  },
  ember: {
    dark: {
      canvas: '#120a08', base: '#1a0f0c', raised: '#23140f', sunken: '#0d0705', hover: '#2d1a13',
      borderSubtle: '#301c15', borderStrong: '#4d2e22', text: '#ffe9dc', text2: '#d9b8a5',
      muted: '#a07e6c', accent: '#ff7a45', accent2: '#f5b451', accent3: '#e8c07a',
      onAccent: '#120a08', success: '#7fd48a', error: '#ff6262', warning: '#f5b451',
      info: '#6fb7ff',
      ansi: {
        black: '#2a1812', red: '#ff6262', green: '#7fd48a', yellow: '#f5b451', blue: '#6fb7ff',
        magenta: '#e58ad0', cyan: '#5fd1c4', white: '#e6cbbb', brightBlack: '#7a5a4b',
      },
    },
    light: {
      canvas: '#fbf3ec', base: '#fef9f5', raised: '#ffffff', sunken: '#f4e8de', hover: '#f6ebe2',
      borderSubtle: '#efdfd2', borderStrong: '#e0c9b8', text: '#2a1710', text2: '#5a3d31',
      muted: '#7b5c4f', accent: '#c2410c', accent2: '#a86c14', accent3: '#b4235a',
      onAccent: '#ffffff', success: '#2e7d32', error: '#c62828', warning: '#935700',
      info: '#1e6bb8',
      ansi: {
        black: '#3a231a', red: '#c62828', green: '#2e7d32', yellow: '#8f5a00', blue: '#1e6bb8',
        magenta: '#9c2f86', cyan: '#137a7a', white: '#6b4e41', brightBlack: '#9a7b6c',
      },
    },
  },
  orchid: {
    dark: {
      canvas: '#0a0819', base: '#110d26', raised: '#171236', sunken: '#060412', hover: '#1f1945',
      borderSubtle: '#221c48', borderStrong: '#362d6b', text: '#efeaff', text2: '#bdb3e6',
      muted: '#8a80b5', accent: '#c084fc', accent2: '#22d3ee', accent3: '#f9a8d4',
      onAccent: '#0a0819', success: '#4ade80', error: '#fb7185', warning: '#fbbf24',
      info: '#60a5fa',
      ansi: {
        black: '#1e1940', red: '#fb7185', green: '#4ade80', yellow: '#fbbf24', blue: '#60a5fa',
        magenta: '#c084fc', cyan: '#22d3ee', white: '#d6cff5', brightBlack: '#5c5391',
      },
    },
    light: {
      canvas: '#f6f3fd', base: '#fbf9ff', raised: '#ffffff', sunken: '#eee9fa', hover: '#efeafb',
      borderSubtle: '#e2dbf5', borderStrong: '#cdc2ec', text: '#1d1640', text2: '#463d6e',
      muted: '#68608f', accent: '#8b3fd9', accent2: '#0b7f96', accent3: '#b83280',
      onAccent: '#ffffff', success: '#15803d', error: '#be123c', warning: '#8a5a00',
      info: '#1d4ed8',
      ansi: {
        black: '#2a2250', red: '#be123c', green: '#15803d', yellow: '#8a5a00', blue: '#1d4ed8',
        magenta: '#8b3fd9', cyan: '#0b7f96', white: '#52497a', brightBlack: '#8a82ad',
      },
    },
  },
};

export interface PaletteSwatch {
  canvas: string;
  raised: string;
  text: string;
  accent: string;
  accent2: string;
}

export function paletteSwatch(name: PaletteName, mode: ResolvedMode): PaletteSwatch {
  const { canvas, raised, text, accent, accent2 } = palettes[name][mode];
  return { canvas, raised, text, accent, accent2 };
}

/** The palette after `name` in picker order; orchid wraps round to mosaic. */
export function nextPalette(name: PaletteName): PaletteName {
  const i = paletteNames.indexOf(name);
  return paletteNames[(i + 1) % paletteNames.length];
}

/**
 * `#rgb` or `#rrggbb` (the "#" optional, any case, surrounding space ignored) at an opacity, as
 * CSS `rgb(r g b / p%)`. Only the fixed palette data reaches this, so an unreadable colour is a
 * programming error and throws.
 */
export function withAlpha(colour: string, percent: number): string {
  const text = colour.trim();
  const m = /^#?([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/.exec(text);
  if (!m) throw new Error(`not a #rrggbb colour: ${colour}`);
  let hex = m[1];
  if (hex.length === 3) hex = [...hex].map((c) => c + c).join('');
  const [r, g, b] = [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16));
  return `rgb(${r} ${g} ${b} / ${percent}%)`;
}

const alpha = {
  overlay: { dark: 72, light: 80 },
  accentSoft: { dark: 16, light: 10 },
  successSoft: { dark: 14, light: 10 },
  errorSoft: { dark: 14, light: 10 },
  warningSoft: { dark: 14, light: 12 },
  infoSoft: { dark: 14, light: 10 },
  focusRing: { dark: 60, light: 50 },
};

function ansiToken(key: string): string {
  return `--qv-ansi-${key.replace(/[A-Z]/g, (c) => `-${c.toLowerCase()}`)}`;
}

/** The 35 custom properties a palette look sets on the document root. */
export function paletteTokens(c: PaletteColours, mode: ResolvedMode): Record<string, string> {
  const tokens: Record<string, string> = {
    '--qv-color-bg-canvas': c.canvas,
    '--qv-color-surface-base': c.base,
    '--qv-color-surface-raised': c.raised,
    '--qv-color-surface-sunken': c.sunken,
    '--qv-color-surface-hover': c.hover,
    '--qv-color-surface-overlay': withAlpha(c.raised, alpha.overlay[mode]),
    '--qv-color-border-subtle': c.borderSubtle,
    '--qv-color-border-strong': c.borderStrong,
    '--qv-color-text-primary': c.text,
    '--qv-color-text-secondary': c.text2,
    '--qv-color-text-muted': c.muted,
    '--qv-color-text-on-accent': c.onAccent,
    '--qv-color-accent': c.accent,
    '--qv-color-accent-soft': withAlpha(c.accent, alpha.accentSoft[mode]),
    '--qv-color-accent-2': c.accent2,
    '--qv-color-accent-3': c.accent3,
    '--qv-color-status-success': c.success,
    '--qv-color-status-error': c.error,
    '--qv-color-status-warning': c.warning,
    '--qv-color-status-info': c.info,
    '--qv-color-success-soft': withAlpha(c.success, alpha.successSoft[mode]),
    '--qv-color-error-soft': withAlpha(c.error, alpha.errorSoft[mode]),
    '--qv-color-warning-soft': withAlpha(c.warning, alpha.warningSoft[mode]),
    '--qv-color-info-soft': withAlpha(c.info, alpha.infoSoft[mode]),
    '--qv-color-focus-ring': withAlpha(c.accent, alpha.focusRing[mode]),
    '--qv-aurora': `linear-gradient(120deg, ${c.accent} 0%, ${c.accent2} 55%, ${c.accent3} 100%)`,
  };
  for (const [key, value] of Object.entries(c.ansi)) tokens[ansiToken(key)] = value;
  return tokens;
}

/** Every token name a palette may set; removed before painting so no stale look remains. */
export const paletteTokenNames: readonly string[] = Object.keys(
  paletteTokens(palettes.mosaic.dark, 'dark'),
);
