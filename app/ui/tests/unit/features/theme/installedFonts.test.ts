import { afterEach, describe, expect, test } from 'vitest';
import tokenSheet from '../../../../src/styles/tokens.css?raw';
import {
  declaredFontTokens,
  installedFontTokens,
  lookedUpFamilies,
  parseFamilies,
} from '../../../../src/features/theme/fontFamilies';
import { applyInstalledFonts } from '../../../../src/features/theme';

const root = document.documentElement;

afterEach(() => root.removeAttribute('style'));

describe('font token families', () => {
  test('parses quoted and bare names, joined spaces, escapes and generic keywords', () => {
    expect(
      parseFamilies(
        ` -apple-system,  Droid   Sans ,'Segoe UI', "a \\"b\\" c",System-UI, monospace`,
      ),
    ).toEqual([
      { name: '-apple-system', generic: false },
      { name: 'Droid Sans', generic: false },
      { name: 'Segoe UI', generic: false },
      { name: 'a "b" c', generic: false },
      { name: 'System-UI', generic: true },
      { name: 'monospace', generic: true },
    ]);
    expect(parseFamilies('')).toEqual([]);
  });

  test('names each looked-up family of the real tokens once: the named ones and system-ui', () => {
    const names = lookedUpFamilies(tokenSheet);
    expect(names).toContain('Segoe UI');
    expect(names).toContain('Courier New');
    expect(names).toContain('system-ui');
    expect(names).not.toContain('sans-serif');
    expect(names).not.toContain('monospace');
    expect(new Set(names).size).toBe(names.length);
    expect(Object.keys(declaredFontTokens(tokenSheet)).sort()).toEqual([
      '--qv-font-mono',
      '--qv-font-ui',
    ]);
  });

  test('keeps installed and always-present families in their order, named ones quoted', () => {
    const css = `:root { --qv-font-ui: Foo, system-ui, 'Bar Baz', "Q\\"x", sans-serif; --qv-font-mono: menlo, monospace; }`;
    expect(installedFontTokens(css, ['Bar Baz', 'Q"x'])).toEqual({
      '--qv-font-ui': '"Bar Baz", "Q\\"x", sans-serif',
      '--qv-font-mono': 'monospace',
    });
    // system-ui stays a keyword when a system UI font binds it.
    expect(installedFontTokens(css, ['system-ui'])['--qv-font-ui']).toBe('system-ui, sans-serif');
    // Nothing installed and nothing generic: the token keeps its declared list.
    expect(installedFontTokens(':root { --qv-font-mono: menlo; }', [])).toEqual({});
  });

  test('writes the tokens on the root only when the shell looked the families up', () => {
    applyInstalledFonts(null);
    expect(root.getAttribute('style')).toBeNull();
    applyInstalledFonts(['Noto Sans']);
    expect(root.style.getPropertyValue('--qv-font-ui')).toBe('"Noto Sans", sans-serif');
    expect(root.style.getPropertyValue('--qv-font-mono')).toBe('monospace');
  });
});
