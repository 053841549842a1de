import { afterEach, describe, expect, test } from 'vitest';
import {
  applyMode,
  applyPalette,
  createThemeController,
  nextPalette,
  paletteNames,
  paletteSwatch,
  paletteTokenNames,
  paletteTokens,
  palettes,
  resolveMode,
  terminalTheme,
  withAlpha,
  type PaletteColours,
} from '../../../../src/features/theme';

const root = document.documentElement;

afterEach(() => {
  root.removeAttribute('style');
  root.removeAttribute('data-theme');
  root.removeAttribute('data-theme-name');
});

function luminance(hex: string): number {
  const [r, g, b] = [1, 3, 5].map((i) => {
    const c = parseInt(hex.slice(i, i + 2), 16) / 255;
    return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

function contrast(a: string, b: string): number {
  const [x, y] = [luminance(a), luminance(b)].sort((p, q) => q - p);
  return (x + 0.05) / (y + 0.05);
}

describe('palettes', () => {
  test.each([
    ['#23211c', 72, 'rgb(35 33 28 / 72%)'],
    [' abc ', 10, 'rgb(170 187 204 / 10%)'],
    ['#FFFFFF', 50, 'rgb(255 255 255 / 50%)'],
  ])('withAlpha(%j, %d) is %j', (colour, percent, expected) => {
    expect(withAlpha(colour, percent)).toBe(expected);
  });

  test.each(['#12345', 'red', '', '#ggg'])('withAlpha refuses %j', (colour) => {
    expect(() => withAlpha(colour, 50)).toThrow(`not a #rrggbb colour: ${colour}`);
  });

  test('every look sets the same 35 tokens', () => {
    expect(paletteTokenNames).toHaveLength(35);
    for (const name of paletteNames) {
      for (const mode of ['light', 'dark'] as const) {
        expect(Object.keys(paletteTokens(palettes[name][mode], mode)).sort()).toEqual(
          [...paletteTokenNames].sort(),
        );
      }
    }
    expect(paletteTokens(palettes.paper.dark, 'dark')['--qv-color-surface-overlay']).toBe(
      'rgb(35 33 28 / 72%)',
    );
  });

  test('main and secondary text keep WCAG AA on every surface of every look', () => {
    for (const name of paletteNames) {
      for (const mode of ['light', 'dark'] as const) {
        const c: PaletteColours = palettes[name][mode];
        for (const surface of [c.canvas, c.base, c.raised, c.sunken, c.hover]) {
          for (const text of [c.text, c.text2]) {
            expect(
              contrast(text, surface),
              `${name} ${mode} ${text} on ${surface}`,
            ).toBeGreaterThanOrEqual(4.5);
          }
        }
        for (const colour of [c.accent, c.ansi.red, c.ansi.green, c.ansi.blue]) {
          expect(contrast(colour, c.sunken), `${name} ${mode} ${colour}`).toBeGreaterThanOrEqual(3);
        }
      }
    }
  });

  test('swatches match the published table', () => {
    expect(paletteSwatch('ember', 'dark')).toEqual({
      canvas: '#120a08',
      raised: '#23140f',
      text: '#ffe9dc',
      accent: '#ff7a45',
      accent2: '#f5b451',
    });
    expect(paletteSwatch('orchid', 'light').accent).toBe('#8b3fd9');
  });

  test('nextPalette wraps from orchid to mosaic', () => {
    expect(paletteNames.map(nextPalette)).toEqual([
      'paper',
      'deep-sea',
      'ember',
      'orchid',
      'mosaic',
    ]);
  });
});

describe('applying a theme', () => {
  test('dark mosaic sets data-theme only; paper sets its tokens; back to mosaic clears them', () => {
    applyMode('dark');
    applyPalette('mosaic', 'dark');
    expect(root.getAttribute('data-theme')).toBe('dark');
    expect(root.hasAttribute('data-theme-name')).toBe(false);
    expect(root.getAttribute('style') ?? '').toBe('');

    applyPalette('paper', 'dark');
    expect(root.getAttribute('data-theme-name')).toBe('paper');
    expect(root.style.getPropertyValue('--qv-color-bg-canvas')).toBe('#151411');

    applyPalette(nextPalette('orchid'), 'dark');
    expect(root.hasAttribute('data-theme-name')).toBe(false);
    for (const token of paletteTokenNames) expect(root.style.getPropertyValue(token)).toBe('');

    applyMode('system');
    expect(root.hasAttribute('data-theme')).toBe(false);
  });

  test('system mode follows the preference: repaint picks the other look', () => {
    let dark = false;
    let notify = () => {};
    const painted: string[] = [];
    const controller = createThemeController({
      prefersDark: () => dark,
      watchSystem: (cb) => {
        notify = cb;
        return () => {};
      },
      applyName: (name, mode) => painted.push(`${name}/${mode}`),
    });
    controller.paint('system', 'paper');
    controller.follow(() => controller.paint('system', 'paper'));
    controller.follow(() => painted.push('second subscription'));
    dark = true;
    notify();
    expect(painted).toEqual(['paper/light', 'paper/dark']);
    expect(resolveMode('light', true)).toBe('light');
  });

  test('terminal colours come from tokens, bright colours fall back as documented', () => {
    const tokens: Record<string, string> = {
      ...paletteTokens(palettes.paper.dark, 'dark'),
      '--qv-ansi-bright-black': '',
    };
    const theme = terminalTheme((name) => tokens[name] ?? '');
    expect(theme.brightRed).toBe(theme.red);
    expect(theme.brightWhite).toBe('#ece6d8');
    expect(theme.brightBlack).toBe(theme.black);
    expect(theme.background).toBe('#100f0c');
    expect(terminalTheme(() => '')).toEqual({});
  });
});
