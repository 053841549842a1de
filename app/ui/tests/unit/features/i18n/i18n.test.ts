import { describe, expect, test, vi } from 'vitest';
import {
  accentPseudo,
  bidiPseudo,
  createBundle,
  createTranslator,
  formatMessage,
  formattingLocale,
  localeDir,
  resolveLocale,
} from '../../../../src/features/i18n';

const fsi = '\u2068';
const pdi = '\u2069';

describe('pseudo-locales', () => {
  test.each([
    ['Help', '[Ĥéļþ~~]'],
    ['a', '[á~]'],
    ['   ', '   '],
    ['', ''],
    ['Zz 9!', '[Žž 9!~~]'],
  ])('accentPseudo(%j) is %j', (input, output) => {
    expect(accentPseudo(input)).toBe(output);
  });

  test('bidiPseudo wraps a piece in a right-to-left override and leaves blanks alone', () => {
    expect(bidiPseudo('Help')).toBe('\u202eHelp\u202c');
    expect(bidiPseudo('  ')).toBe('  ');
  });

  test('en-XA transforms literal pieces but inserts arguments untouched and isolated', () => {
    const t = createTranslator('en-XA');
    expect(t('help-open')).toBe('[Ĥéļþ~~]');
    expect(t('status-version', { version: '1.2' })).toBe(`[Ṽéŕšîöñ ~~~]${fsi}1.2${pdi}`);
  });

  test('ar-XB wraps every piece, terms included', () => {
    const t = createTranslator('ar-XB');
    expect(t('help-open')).toBe('\u202eHelp\u202c');
    expect(t('logo-alt')).toContain('\u202eQuorvane\u202c');
  });
});

describe('translator', () => {
  test('falls back to English, then to the id, without throwing', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    for (const code of ['en', 'xx', '']) expect(createTranslator(code)('help-open')).toBe('Help');
    expect(createTranslator('de')('help-open')).toBe('Hilfe');
    for (const code of ['en', 'ar', 'de', 'xx', '']) {
      expect(createTranslator(code)('no-such-message')).toBe('no-such-message');
    }
    expect(warn).not.toHaveBeenCalled();
  });

  test('plural variants and isolation of numbers', () => {
    const t = createTranslator('en');
    expect(t('sidebar-group-agents', { count: 1 })).toBe('1 agent');
    expect(t('sidebar-group-agents', { count: 3 })).toBe(`${fsi}3${pdi} agents`);
    expect(t('tile-language-body', { count: 12 })).toBe(
      `${fsi}12${pdi} languages, including right-to-left Arabic.`,
    );
  });

  test('a missing argument shows its name, takes the default variant and warns', () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const t = createTranslator('en');
    expect(t('status-version')).toBe(`Version ${fsi}{$version}${pdi}`);
    expect(t('sidebar-group-panes')).toContain('panes');
    expect(warn).toHaveBeenCalledWith(expect.stringMatching(/^\[i18n\] status-version: /));
  });

  test('a duplicate id keeps its first definition and is logged', () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const bundle = createBundle('en', { en: 'a = first\na = second\n' });
    expect(formatMessage(bundle, 'a')).toBe('first');
    expect(error).toHaveBeenCalledWith(expect.stringMatching(/^\[i18n\] en: /));
  });

  test('a locale without catalogs has an empty bundle', () => {
    expect(formatMessage(createBundle('ko', {}), 'help-open')).toBeUndefined();
  });
});

describe('locale choice', () => {
  test.each<[unknown, string[], string]>([
    [null, ['es-MX', 'en-US'], 'es'],
    [null, ['pt-PT'], 'pt-BR'],
    [null, ['zh-TW'], 'zh-CN'],
    [null, ['zh-Hans'], 'zh-CN'],
    [null, ['nb-NO'], 'en'],
    [null, [], 'en'],
    ['system', ['fr-CA'], 'fr'],
    ['', ['de'], 'de'],
    ['en-XA', ['de'], 'en-XA'],
    ['ar', ['de'], 'ar'],
    ['AR', ['de'], 'de'],
    [null, ['en-XA'], 'en'],
  ])('resolveLocale(%j, %j) is %j', (explicit, languages, expected) => {
    expect(resolveLocale(explicit, languages)).toBe(expected);
  });

  test.each([
    ['ar', 'rtl', 'ar'],
    ['ar-XB', 'rtl', 'en'],
    ['en-XA', 'ltr', 'en'],
    ['pt-BR', 'ltr', 'pt-BR'],
    ['xx', 'ltr', 'xx'],
  ])('%s reads %s with the formatting tag %s', (code, dir, tag) => {
    expect(localeDir(code)).toBe(dir);
    expect(formattingLocale(code)).toBe(tag);
  });
});
