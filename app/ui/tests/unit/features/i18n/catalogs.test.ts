// @vitest-environment node
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { FluentBundle, FluentResource } from '@fluent/bundle';
import { Identifier, Message, Resource, SelectExpression, parse, serialize } from '@fluent/syntax';
import { describe, expect, test, vi } from 'vitest';
import {
  checkCatalogs,
  checkTileCatalogs,
  catalogFiles,
  // @ts-expect-error plain JavaScript module shared with the command-line checker
} from '../../../../scripts/catalog-rules.mjs';
import {
  createBundle,
  createTranslator,
  loadedCatalogs,
  supportedLocales,
} from '../../../../src/features/i18n';

const catalogText = loadedCatalogs();
const head = '# what the file holds\n\n';
type Files = Record<string, string>;

function locale(overrides: Record<string, string | undefined> = {}): Files {
  const files: Record<string, string | undefined> = {};
  for (const f of catalogFiles as string[]) files[f] = head;
  files['app.ftl'] = `${head}-brand-name = Quorvane\nhello = Hello\n`;
  Object.assign(files, overrides);
  for (const [k, v] of Object.entries(files)) if (v === undefined) delete files[k];
  return files as Files;
}

function readLocales(root: URL): Record<string, Files> {
  const locales: Record<string, Files> = {};
  for (const code of readdirSync(root)) {
    locales[code] = {};
    for (const f of readdirSync(new URL(`${code}/`, root))) {
      locales[code][f] = readFileSync(new URL(`${code}/${f}`, root), 'utf8');
    }
  }
  return locales;
}

const uiRoot = new URL('../../../../', import.meta.url);

describe('catalog checker', () => {
  test('the shipped catalogs and those of the carried tiles are consistent', () => {
    expect(
      checkCatalogs(readLocales(new URL('locales/', uiRoot)), { files: catalogFiles }),
    ).toEqual([]);
    const tiles = new URL('tiles/', uiRoot);
    for (const tile of existsSync(tiles) ? readdirSync(tiles) : []) {
      const root = new URL(`${tile}/locales/`, tiles);
      if (existsSync(root)) expect(checkTileCatalogs(tile, readLocales(root))).toEqual([]);
    }
  });

  test.each([
    ['a missing id', { 'app.ftl': `${head}-brand-name = Quorvane\n` }, 'xx/app.ftl: lacks hello'],
    [
      'an extra id',
      { 'app.ftl': `${head}-brand-name = Quorvane\nhello = Hi\nmore = More\n` },
      'xx/app.ftl: has extra more',
    ],
    [
      'an id in two files',
      { 'lock.ftl': `${head}hello = Hi\n` },
      'xx/lock.ftl: hello is also defined in app.ftl',
    ],
    [
      'a function call',
      { 'app.ftl': `${head}-brand-name = Quorvane\nhello = { NUMBER($n) }\n` },
      'xx/app.ftl: hello calls the function NUMBER',
    ],
    [
      'a selector on another variable',
      { 'app.ftl': `${head}-brand-name = Quorvane\nhello = { $n ->\n   *[other] x\n}\n` },
      'xx/app.ftl: hello selects on something other than $count or $you',
    ],
    [
      'an attribute',
      { 'app.ftl': `${head}-brand-name = Quorvane\nhello = Hi\n    .title = T\n` },
      'xx/app.ftl: hello has attributes',
    ],
    ['no opening comment', { 'lock.ftl': '' }, 'xx/lock.ftl: does not open with a comment block'],
    ['a missing file', { 'lock.ftl': undefined }, 'xx/lock.ftl: missing'],
    [
      'a translated product name',
      { 'app.ftl': `${head}-brand-name = Кворвейн\nhello = Hi\n` },
      'xx/app.ftl: -brand-name is not "Quorvane"',
    ],
    [
      'a missing term',
      { 'app.ftl': `${head}hello = Hi\n` },
      'xx/app.ftl: lacks the term -brand-name',
    ],
    [
      'the term outside app.ftl',
      { 'lock.ftl': `${head}-brand-name = Quorvane\n` },
      'xx/lock.ftl: unexpected term -brand-name',
    ],
  ])('reports %s', (_name, overrides, problem) => {
    expect(checkCatalogs({ en: locale(), xx: locale(overrides) })).toContain(problem);
  });

  // English: `items` counts and names a folder; `who` selects on whether the actor is the user.
  const english = locale({
    'app.ftl':
      `${head}-brand-name = Quorvane\nhello = Hello\n` +
      'items = { $count ->\n    [one] 1 item in { $dir }\n   *[other] { $count } items in { $dir }\n}\n' +
      'who = { $you ->\n    [yes] You\n   *[other] Someone\n}\n',
  });
  const app = (items: string, who = 'who = Wer\n') =>
    locale({
      'app.ftl': `${head}-brand-name = Quorvane\nhello = Hallo\nitems = ${items}\n${who}`,
    });

  test.each([
    [
      'ru',
      'a count without few',
      '{ $count ->\n [one] a\n [many] c\n*[other] d\n}',
      'lacks the variant [few]',
    ],
    [
      'ar',
      'an unknown plural key',
      '{ $count ->\n [one] a\n [three] b\n*[other] c\n}',
      'has the variant [three], not a key of $count here',
    ],
    [
      'ar',
      'a number as a key',
      '{ $count ->\n [0] a\n*[other] c\n}',
      'has the variant [0], not a key of $count here',
    ],
    [
      'de',
      'a category German lacks',
      '{ $count ->\n [one] a\n [few] b\n*[other] c\n}',
      'has the variant [few], not a key of $count here',
    ],
    [
      'ja',
      'a category Japanese lacks',
      '{ $count ->\n [one] a\n*[other] c\n}',
      'has the variant [one], not a key of $count here',
    ],
    [
      'de',
      'a default other than other',
      '{ $count ->\n [other] a\n*[one] c\n}',
      'defaults to [one]',
    ],
    [
      'ar',
      'a default of many outside Russian',
      '{ $count ->\n [other] a\n*[many] c\n}',
      'defaults to [many]',
    ],
    [
      'de',
      'a misspelt variable',
      '{ $cuont } Dinge in { $dir }',
      'uses $cuont, unknown in English',
    ],
    [
      'ru',
      'a variable English does not use',
      '{ $count } в { $folder }',
      'uses $folder, unknown in English',
    ],
  ])('%s: reports %s', (code, _name, items, problem) => {
    expect(checkCatalogs({ en: english, [code]: app(items) })).toContain(
      `${code}/app.ftl: items ${problem}`,
    );
  });

  test.each([
    ['ru', '{ $count ->\n [one] a\n [few] b\n [many] c\n*[other] { $count } в { $dir }\n}'],
    ['ru', '{ $count ->\n [one] a\n [few] b\n*[many] { $count } в { $dir }\n}'],
    [
      'ar',
      '{ $count ->\n [zero] z\n [one] a\n [two] b\n [few] c\n [many] d\n*[other] { $count } { $dir }\n}',
    ],
    ['ar', '{ $count ->\n [one] a\n*[other] { $count } { $dir }\n}'],
    ['de', '{ $count } Dinge in { $dir }'],
    ['zh-CN', '{ $dir } 中 { $count } 个'],
    ['pt-BR', '{ $count ->\n [one] a\n*[other] { $count } itens em { $dir }\n}'],
  ])('%s accepts %j', (code, items) => {
    expect(checkCatalogs({ en: english, [code]: app(items) })).toEqual([]);
  });

  test('a $you selector keeps the keys yes and other', () => {
    const problems = checkCatalogs({
      en: english,
      de: app('x', 'who = { $you ->\n [ja] Du\n*[other] Jemand\n}\n'),
    });
    expect(problems).toContain('de/app.ftl: who has the variant [ja], not a key of $you here');
  });

  // Translations held against English: each case spoils one message of a clean catalog.
  const source: Record<string, string> = {
    hello: 'Hello',
    greet: 'Hello, { $name }',
    files: '{ $count ->\n    [one] One file\n   *[other] { $count } files\n}',
    remove: '{ $count ->\n    [one] Delete it\n   *[other] Delete them\n}',
    about: 'About { -brand-name }',
    pair: '{ $label }: { $command }',
    terminal: 'Terminal',
  };
  const clean: Record<string, Record<string, string>> = {
    de: {
      hello: 'Hallo',
      greet: 'Hallo, { $name }',
      files: '{ $count ->\n [one] Eine Datei\n*[other] { $count } Dateien\n}',
      remove: '{ $count ->\n [one] Löschen\n*[other] Alle löschen\n}',
      about: 'Über { -brand-name }',
      pair: '{ $label }: { $command }',
      terminal: 'Terminal',
    },
    ru: {
      hello: 'Привет',
      greet: 'Привет, { $name }',
      files:
        '{ $count ->\n [one] { $count } файл\n [few] { $count } файла\n [many] { $count } файлов\n*[other] { $count } файла\n}',
      remove: 'Удалить',
      about: 'О программе { -brand-name }',
      pair: '{ $label }: { $command }',
      terminal: 'Терминал',
    },
  };
  // lock.ftl's message refers to one in app.ftl: references resolve across the locale's files.
  const catalog = (messages: Record<string, string>) =>
    locale({
      'app.ftl':
        `${head}-brand-name = Quorvane\n` +
        Object.entries(messages)
          .map(([id, value]) => `${id} = ${value}\n`)
          .join(''),
      'lock.ftl': `${head}lock-title = { about }\n`,
    });
  const judge = (code: string, spoilt: Record<string, string> = {}) =>
    checkCatalogs({ en: catalog(source), [code]: catalog({ ...clean[code], ...spoilt }) });

  test('clean translations pass: a word the locale shares, a selector-only $count, a reference into another file', () => {
    expect(judge('de')).toEqual([]);
    expect(judge('ru')).toEqual([]);
  });

  test.each([
    ['de', 'greet', 'Hallo', 'greet drops $name'],
    [
      'ru',
      'files',
      '{ $count ->\n [one] один файл\n [few] файла\n [many] файлов\n*[other] файла\n}',
      'files drops $count',
    ],
    ['de', 'about', 'Über { -brand }', 'about references -brand, not defined here'],
    ['de', 'about', 'Über { halo }', 'about references halo, not defined here'],
    ['de', 'about', 'Über { hello.title }', 'about references hello.title, not defined here'],
    ['de', 'greet', 'Hello, { $name }', 'greet is left in English'],
    ['ru', 'terminal', 'Terminal', 'terminal is left in English'],
    [
      'de',
      'files',
      '{ $count ->\n    [one] One file\n   *[other] { $count } files\n}',
      'files is left in English',
    ],
  ])('%s: %s = %j is reported', (code, id, value, problem) => {
    expect(judge(code, { [id]: value })).toEqual([`${code}/app.ftl: ${problem}`]);
  });

  test('a reference English itself cannot resolve is reported there', () => {
    const en = catalog({ ...source, about: 'About { -brand-nam }' });
    expect(checkCatalogs({ en })).toEqual([
      'en/app.ftl: about references -brand-nam, not defined here',
    ]);
  });

  test('tile catalogs: ids follow the English tile, the brand stays, no opening comment needed', () => {
    const en = { 'tile.ftl': 'tile-name = Privacy Screen\ncmd-hide = Hide { $app }\n' };
    expect(
      checkTileCatalogs('demo', {
        en,
        de: { 'tile.ftl': 'tile-name = Sichtschutz\ncmd-hide = { $app } ausblenden\n' },
      }),
    ).toEqual([]);
    expect(
      checkTileCatalogs('demo', {
        en,
        ru: { 'tile.ftl': '-brand-name = Кворвейн\ntile-name = Экран\ncmd-hide = { $name }\n' },
        fr: {},
      }),
    ).toEqual([
      'tiles/demo/ru/tile.ftl: -brand-name is not "Quorvane"',
      'tiles/demo/fr/tile.ftl: missing',
      'tiles/demo/ru/tile.ftl: cmd-hide uses $name, unknown in English',
      'tiles/demo/ru/tile.ftl: cmd-hide drops $app',
    ]);
  });
});

function messages(text: string): Message[] {
  return parse(text, {}).body.filter((e): e is Message => e instanceof Message);
}

// The variables of an English message, each given a value that every variant can format.
function argsFor(message: Message): Record<string, string | number> {
  const names = [...serialize(new Resource([message]), {}).matchAll(/\$([a-z]+)/g)];
  return Object.fromEntries(names.map(([, name]) => [name, name === 'you' ? 'yes' : 3]));
}

describe('translated catalogs', () => {
  const english = messages(catalogText.en);
  const translated = supportedLocales.map((l) => l.code).filter((c) => c !== 'en');

  test.each(translated.filter((c) => catalogText[c] !== undefined))(
    '%s formats every English id from its own catalog without a Fluent error',
    (code) => {
      const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
      const bundle = createBundle(code);
      expect(logged).not.toHaveBeenCalled();
      const faults: string[] = [];
      for (const message of english) {
        const own = bundle.getMessage(message.id.name);
        if (!own?.value) {
          faults.push(`${message.id.name}: missing`);
          continue;
        }
        for (const count of [0, 1, 2, 5, 11, 21, 1.5]) {
          for (const you of ['yes', 'other']) {
            const errors: Error[] = [];
            bundle.formatPattern(own.value, { ...argsFor(message), count, you }, errors);
            for (const e of errors) faults.push(`${message.id.name} (${count}): ${e.message}`);
          }
        }
      }
      expect(faults).toEqual([]);
    },
  );

  // The CLDR forms of these counts, written out so that a bundle built for the wrong locale
  // (English would give "other" for 0, 2, 5 and 11) shows.
  const counts = [0, 1, 2, 5, 11, 21];
  const forms: [string, string[]][] = [
    ['ru', ['many', 'one', 'few', 'many', 'many', 'one']],
    ['ar', ['zero', 'one', 'two', 'few', 'many', 'many']],
  ];
  test.each(forms.filter(([code]) => catalogText[code] !== undefined))(
    '%s: every $count message with all these forms picks the right one for 0, 1, 2, 5, 11, 21',
    (code, forms) => {
      const bundle = createBundle(code);
      let checked = 0;
      for (const message of messages(catalogText[code])) {
        const only = message.value?.elements;
        const select = only?.length === 1 && 'expression' in only[0] ? only[0].expression : null;
        if (!(select instanceof SelectExpression)) continue;
        const byKey = new Map(
          select.variants.map((v) => [
            'name' in v.key ? v.key.name : '',
            serialize(new Resource([new Message(new Identifier('probe'), v.value)]), {}),
          ]),
        );
        if (!forms.every((f) => byKey.has(f))) continue;
        checked += 1;
        const args = argsFor(message);
        counts.forEach((count, i) => {
          const alone = new FluentBundle(code);
          alone.addResource(new FluentResource(byKey.get(forms[i])!));
          const expected = alone.formatPattern(alone.getMessage('probe')!.value!, {
            ...args,
            count,
          });
          const got = bundle.formatPattern(bundle.getMessage(message.id.name)!.value!, {
            ...args,
            count,
          });
          expect(got, `${message.id.name} with ${count}`).toBe(expected);
        });
      }
      expect(checked).toBeGreaterThan(0);
    },
  );

  test('Russian counts read naturally', () => {
    const t = createTranslator('ru');
    const commands = counts.map((count) =>
      t('history-count', { count }).replace(/[\u2068\u2069]/g, ''),
    );
    expect(commands).toEqual([
      '0 команд',
      '1 команда',
      '2 команды',
      '5 команд',
      '11 команд',
      '21 команда',
    ]);
    expect(t('sidebar-group-agents', { count: 1.5 }).replace(/[\u2068\u2069]/g, '')).toBe(
      '1,5 агентов',
    );
  });
});
