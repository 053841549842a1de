import { describe, expect, test } from 'vitest';
import {
  dryRunTile,
  packageTileScript,
  TileWorkerHost,
  tileRuntimeSource,
  pickTileLocale,
} from '../../../../src/features/tiles';
import { inProcessSpawn, scriptOf } from './tileWorkers';

const oneDefault = 'main.js must have exactly one `export default` function';
const singleFile =
  'main.js must be a single file: bundle imports (npx @quorvane/tile-tools build) and use only `export default`';

describe('packageTileScript', () => {
  test.each([
    ['a default function', 'export default function main(qv) {}', null],
    ['an async default arrow', 'export default async (qv) => {}', null],
    ['a bundler export list', 'function main() {}\nexport { main as default };', null],
    ['an export list with a trailing comma', 'const m = () => {};\nexport {m as default,}', null],
    [
      'a text that only looks like an export',
      "const s = 'export default x';\nexport default () => s;",
      null,
    ],
    ['a dynamic import', "export default async () => { await import('../../x.js'); };", null],
    ['no default export', 'function main() {}', oneDefault],
    ['two default exports', 'export default 1;\nexport default 2;', oneDefault],
    ['a statement and a list', 'export default 1;\nexport { x as default };', oneDefault],
    ['a static import', "import x from '../../x.js';\nexport default () => x;", singleFile],
    ['an indented import list', "  import { a } from 'a';\nexport default () => a;", singleFile],
    ['a named export', 'export const x = 1;\nexport default () => x;', singleFile],
    ['an export list without default', 'export { a, b };\nexport default () => {};', singleFile],
    [
      'an export list with spaces and a semicolon',
      'const m = 1;\nexport\t{ m  as  default ,\t} ; ',
      null,
    ],
    ['an export list with text after it', 'const m = 1;\nexport { m as default } x', oneDefault],
    ['an export list without its brace', 'const m = 1;\nexport { m as default', oneDefault],
    ['an export list of a longer name', 'const m = 1;\nexport { m as defaults }', oneDefault],
  ])('%s', (_name, code, error) => {
    const result = packageTileScript(code);
    if (error === null) expect(result.ok).toBe(true);
    else expect(result).toEqual({ ok: false, error });
  });

  test('a two-megabyte line is checked in linear time, whatever its spaces', () => {
    // Each is one line of 2 MiB; a pattern that backtracks over the spaces takes hours on them.
    const spaces = ' '.repeat(2_097_152 - 64);
    const half = spaces.slice(0, 1_048_000);
    const lines: [string, string | null][] = [
      [`export { main as default }${spaces}x`, oneDefault],
      [`export { main as default ${spaces},x`, oneDefault],
      [`export { main as default ${half}}${half}`, null],
      [`export default${spaces}0`, null],
      [`export${spaces}x`, oneDefault],
    ];
    for (const [line, error] of lines) {
      const result = packageTileScript(line);
      expect(result.ok ? null : result.error).toBe(error);
    }
  });

  test('the size limit counts characters, the limit itself included', () => {
    const body = 'export default () => {};\n';
    const at = body + '/'.repeat(2_097_152 - body.length);
    expect(packageTileScript(at).ok).toBe(true);
    expect(packageTileScript(at + ' ')).toEqual({ ok: false, error: 'main.js is too large' });
  });

  test('the runtime starts before the tile code, which hands it the default export last', () => {
    const result = packageTileScript('function main() {}\nexport { main as default };');
    expect(result.ok && result.source.slice(tileRuntimeSource.trimEnd().length)).toBe(
      '\n;(function (__tileStart) {\n"use strict";\nconst __tileExports = {};\n' +
        'function main() {}\n__tileExports.default = main;\n' +
        ';__tileStart(__tileExports.default);\n})(tileRuntime(self));\n',
    );
  });
});

/** Runs `code` live, invokes its first handler and answers what it reported through qv.log. */
async function reportsOf(code: string, locales: Record<string, string> = {}, locale = 'en') {
  const { catalog, locale: chosen } = pickTileLocale(locales, locale);
  const spawn = inProcessSpawn();
  const lines: string[] = [];
  const host = new TileWorkerHost({
    id: 'test.tile',
    source: scriptOf(code),
    spawn,
    lock: {
      commands: [],
      settings: [],
      hooks: [{ kind: 'hook', reg: 'r1', event: 'app.ready', mode: 'observe' }],
      lateRegistrations: false,
    },
    init: () => ({ messages: catalog, locale: chosen, settings: {} }),
    broker: async (method, args) => {
      if (method === 'log') lines.push(String(args[1]));
      return undefined;
    },
    onCrash: (text) => lines.push(`crash: ${text}`),
    onLog: (level, text) => lines.push(`${level}: ${text}`),
  });
  const outcome = await host.invoke('r1', {}, 2000);
  host.stop();
  return { outcome, lines };
}

describe('qv.t in the worker', () => {
  const catalog = [
    'plain = Hello',
    'count = { $n } files',
    'alone = { $n }',
    'named = Hi { $who }!',
    'term-use = Made by { -brand }',
    '-brand = Quorvane',
    'ref = See { plain }',
    'loop = { loop }',
    'deep0 = { deep1 }',
    ...Array.from({ length: 10 }, (_, i) => `deep${i + 1} = { deep${i + 2} }`),
    'deep11 = bottom',
    'items = { $n ->',
    '    [0] none',
    '    [one] one item',
    '   *[other] { $n } items',
    '  }',
    'mood = { $m ->',
    '    [happy] glad',
    '   *[other] meh',
    '  }',
  ].join('\n');

  test.each([
    ['a missing id answers the id', ['nope'], 'nope'],
    ['a plain message', ['plain'], 'Hello'],
    [
      'a number formatted for the locale, isolated',
      ['count', { n: 12345 }],
      '\u206812,345\u2069 files',
    ],
    ['a lone placeable is not isolated', ['alone', { n: 7 }], '7'],
    ['a missing variable', ['named'], 'Hi \u2068{$who}\u2069!'],
    ['a term', ['term-use'], 'Made by \u2068Quorvane\u2069'],
    ['a message reference', ['ref'], 'See \u2068Hello\u2069'],
    ['a loop ends in ???', ['loop'], '???'],
    ['ten levels of references still format', ['deep1'], 'bottom'],
    ['the eleventh level is ???', ['deep0'], '???'],
    ['an exact number key wins', ['items', { n: 0 }], 'none'],
    ['the plural category picks a variant', ['items', { n: 1 }], 'one item'],
    ['other numbers take the default', ['items', { n: 3 }], '\u20683\u2069 items'],
    ['a text selector', ['mood', { m: 'happy' }], 'glad'],
    ['a missing selector takes the default', ['mood'], 'meh'],
  ])('%s', async (_name, args, expected) => {
    const code = `export default (qv) => { qv.on('app.ready', () => qv.log.info(qv.t(...${JSON.stringify(args)}))); };`;
    const { outcome, lines } = await reportsOf(code, { en: catalog });
    expect(outcome).toBe('ok');
    expect(lines).toEqual([expected]);
  });

  test('numbers follow the tile locale and its plural rules', async () => {
    const code =
      "export default (qv) => { qv.on('app.ready', () => qv.log.info(qv.t('n', { n: 1234.5 }) + '|' + qv.t('f', { n: 1 }))); };";
    const en = 'n = { $n }\nf = { $n ->\n [one] un\n *[other] autres\n}';
    const fr = 'n = { $n }\nf = { $n ->\n [one] un\n *[other] autres\n}';
    const { lines } = await reportsOf(code, { en, fr }, 'fr');
    expect(lines).toEqual(['1\u202f234,5|un']);
  });
});

describe('the runtime in the worker', () => {
  test('every service resolves to undefined in the dry run without sending a call', async () => {
    const code = `export default async (qv) => {
      const answers = await Promise.all([qv.toast('x'), qv.store.get('k'), qv.curtain.show(), qv.log.info('y')]);
      qv.command(JSON.stringify(answers.map((a) => typeof a)), () => {});
    };`;
    const worker = inProcessSpawn()(scriptOf(code), 'test.tile (dry run)');
    const seen: { type: string; reg?: { title: string; late: boolean } }[] = [];
    worker.onmessage = ({ data }) => seen.push(data as (typeof seen)[number]);
    worker.postMessage({ type: 'init', mode: 'dry', messages: {}, locale: 'en', settings: {} });
    // All three messages, however busy the machine; then a little longer for anything further.
    for (let i = 0; i < 400 && seen.length < 3; i++) await new Promise((r) => setTimeout(r, 5));
    await new Promise((r) => setTimeout(r, 20));
    worker.terminate();
    expect(seen.map((m) => m.type)).toEqual(['alive', 'ready', 'register']);
    expect(seen[2].reg).toMatchObject({
      title: '["undefined","undefined","undefined","undefined"]',
      late: true,
    });
  });

  test("the tile's top-level code already finds the ways out gone, in the dry run too", async () => {
    const ways = [
      'fetch',
      'XMLHttpRequest',
      'WebSocket',
      'importScripts',
      'indexedDB',
      'caches',
      'BroadcastChannel',
      'Worker',
    ];
    const spawn = inProcessSpawn(Object.fromEntries(ways.map((name) => [name, () => {}])));
    const code = `const open = ${JSON.stringify(ways)}.filter((name) => typeof self[name] !== 'undefined');
export default (qv) => { qv.command('Open: ' + (open.join(' ') || 'none'), () => {}, { id: 'open' }); };`;
    const result = await dryRunTile(spawn, scriptOf(code), 'test.tile', {
      messages: {},
      locale: 'en',
      settings: {},
    });
    expect(result.ok && result.lock.commands.map((c) => c.title)).toEqual(['Open: none']);
  });

  test('a dry run ends at "ready": what a tile registers after an await never reaches it', async () => {
    const code = `export default async (qv) => {
      qv.command('First', () => {});
      await null;
      qv.command('Second', () => {});
    };`;
    const result = await dryRunTile(inProcessSpawn(), scriptOf(code), 'test.tile', {
      messages: {},
      locale: 'en',
      settings: {},
    });
    expect(result.ok && result.lock.commands.map((c) => c.id)).toEqual(['first']);
  });

  test('an invoke of a registration without a handler answers "no such handler"', async () => {
    const code = "export default (qv) => { qv.setting('size', 3); qv.on('app.ready', () => {}); };";
    const spawn = inProcessSpawn();
    const logs: string[] = [];
    const host = new TileWorkerHost({
      id: 'test.tile',
      source: scriptOf(code),
      spawn,
      lock: {
        commands: [],
        settings: [{ kind: 'setting', reg: 'r1', key: 'size', default: 3, description: '' }],
        hooks: [{ kind: 'hook', reg: 'r2', event: 'app.ready', mode: 'observe' }],
        lateRegistrations: false,
      },
      init: () => ({ messages: {}, locale: 'en', settings: {} }),
      broker: async () => null,
      onCrash: () => {},
      onLog: (level, text) => logs.push(`${level}: ${text}`),
    });
    expect(await host.invoke('r1', null, 2000)).toBe('error');
    expect(await host.invoke('r2', null, 2000)).toBe('ok');
    expect(logs).toEqual(['error: no such handler']);
    host.stop();
  });

  test('refused calls reach the tile by name; settings are read from its own copy', async () => {
    const code = `export default (qv) => {
      qv.setting('size', 3);
      qv.on('app.ready', async () => {
        const got = await qv.toast('hi').then(() => 'resolved', (e) => e.name + ': ' + e.message);
        await qv.log.info(got + ' / size ' + qv.settings.get('size'));
      });
    };`;
    const lines: string[] = [];
    const host = new TileWorkerHost({
      id: 'test.tile',
      source: scriptOf(code),
      spawn: inProcessSpawn(),
      lock: {
        commands: [],
        settings: [{ kind: 'setting', reg: 'r1', key: 'size', default: 3, description: '' }],
        hooks: [{ kind: 'hook', reg: 'r2', event: 'app.ready', mode: 'observe' }],
        lateRegistrations: false,
      },
      init: () => ({ messages: {}, locale: 'en', settings: { size: 8 } }),
      broker: async (method, args) => {
        if (method === 'toast')
          throw Object.assign(new Error('too many notices'), { name: 'RateLimitError' });
        lines.push(String(args[1]));
        return undefined;
      },
      onCrash: () => {},
      onLog: () => {},
    });
    expect(await host.invoke('r2', {}, 2000)).toBe('ok');
    expect(lines).toEqual(['RateLimitError: too many notices / size 8']);
    host.stop();
  });
});

describe('dryRunTile ends with the stage that failed', () => {
  const init = { messages: {}, locale: 'en', settings: {} };
  const silent = () => ({
    postMessage() {},
    terminate() {},
    onmessage: null,
    onerror: null,
  });
  test.each([
    [
      'a spawn that throws',
      () => {
        throw new Error('no workers here');
      },
      'export default () => {};',
      { ok: false, error: 'could not start the tile: no workers here', stage: 'start' },
    ],
    [
      'a worker that never answers',
      silent,
      'export default () => {};',
      { ok: false, error: 'the tile took too long to start', stage: 'timeout' },
    ],
    [
      'a default function that throws',
      null,
      "export default () => { throw new Error('broken'); };",
      { ok: false, error: 'broken', stage: 'script' },
    ],
    [
      'a default export that is no function',
      null,
      'export default 42;',
      { ok: false, error: "the tile's default export is not a function", stage: 'script' },
    ],
    [
      'a bad registration',
      null,
      "export default (qv) => { qv.on('terminal.output', () => {}); };",
      { ok: false, error: 'unknown event "terminal.output"', stage: 'register' },
    ],
    [
      'two settings with one key',
      null,
      "export default (qv) => { qv.setting('a', 1); qv.setting('a', 2); };",
      { ok: false, error: 'two settings share the key "a"', stage: 'register' },
    ],
  ])('%s', async (_name, spawn, code, result) => {
    const run = spawn ?? inProcessSpawn();
    // Only the silent worker waits for the limits; the others answer well within the usual ones.
    const limit = spawn === silent ? 50 : 2000;
    expect(await dryRunTile(run, scriptOf(code), 'test.tile', init, limit, limit)).toEqual(result);
  });
});
