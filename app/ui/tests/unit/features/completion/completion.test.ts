// @vitest-environment node
import { readFileSync, readdirSync } from 'node:fs';
import { describe, expect, test, vi } from 'vitest';
import {
  createCompletionContext,
  createCompletionEngine,
  createSpecLibrary,
  loadCompletionHistory,
  prefixMatch,
  walkSpec,
  type CompletionContext,
  type CompletionSpec,
  type SpecGenerator,
} from '../../../../src/features/completion';
import type { TerminalClient } from '../../../../src/bridge';
import {
  quoteForShell,
  skipCommandPrefixes,
  splitShellWords,
} from '../../../../src/lib/shellWords';

const specDir = new URL('../../../../specs/', import.meta.url);
const readSpec = (name: string): CompletionSpec =>
  JSON.parse(readFileSync(new URL(`${name}.json`, specDir), 'utf8'));
const aliases: Record<string, string> = JSON.parse(
  readFileSync(new URL('aliases.json', specDir), 'utf8'),
);
const specFiles = readdirSync(specDir)
  .filter((f) => f.endsWith('.json') && f !== 'aliases.json')
  .map((f) => f.slice(0, -5));

/** A library over the real spec files, read from disk. */
function diskLibrary() {
  const loaders = new Map(specFiles.map((n) => [n, async () => readSpec(n)] as const));
  return createSpecLibrary(loaders, aliases);
}

describe('splitShellWords', () => {
  test.each<[string, string, string[], string, number, boolean]>([
    // line with the cursor at "‸" (else at the end), words, current text, its start, quoted
    ['plain words', 'git commit -m', ['git', 'commit'], '-m', 11, false],
    ['trailing blank opens an empty word', 'git ', ['git'], '', 4, false],
    ['double quotes group and mark quoted', 'echo "a b', ['echo'], 'a b', 5, true],
    ['closed quotes stay one word', 'echo "a b" c', ['echo', 'a b'], 'c', 11, false],
    ['single quotes keep backslashes', "cat 'a\\b' x", ['cat', 'a\\b'], 'x', 10, false],
    ['backslash in double quotes escapes', 'echo "a\\"b', ['echo'], 'a"b', 5, true],
    ['backslash outside quotes escapes a blank', 'cat my\\ fi', ['cat'], 'my fi', 4, false],
    ['a pipe starts a new command', 'ls | gr', [], 'gr', 5, false],
    ['semicolon, ampersand and parentheses too', 'a; b && (c d', ['c'], 'd', 11, false],
    ['quoted separators are text', 'echo "a|b" x', ['echo', 'a|b'], 'x', 11, false],
    ['tabs and newlines separate', 'git\tpush\no', ['git', 'push'], 'o', 9, false],
    ['only the text before the cursor counts', 'git sw‸itch main', ['git'], 'sw', 4, false],
    ['prefixes are skipped', 'sudo -u root git sw', ['git'], 'sw', 17, false],
    ['empty line', '', [], '', 0, false],
    ['quote in the middle of a word', 'a=b"c d', [], 'a=bc d', 0, true],
  ])('%s', (_name, marked, words, text, start, quoted) => {
    const cursor = marked.includes('‸') ? marked.indexOf('‸') : marked.length;
    const line = marked.replace('‸', '');
    const split = splitShellWords(line, cursor);
    expect(split.words).toEqual(words);
    expect(split.current).toMatchObject({ text, start, quoted });
  });
});

describe('skipCommandPrefixes', () => {
  test.each<[string[], string[]]>([
    [['FOO=1', 'BAR_2=x', 'make'], ['make']],
    [
      ['sudo', '-u', 'root', '-E', 'git', 'push'],
      ['git', 'push'],
    ],
    [['sudo', '-g', 'wheel', '-C', '3', 'ls'], ['ls']],
    [['env', '-u', 'HOME', 'A=1', 'nice', '-n', '5', 'npm'], ['npm']],
    [
      ['time', '-o', 'out.txt', 'nohup', 'command', 'builtin', 'exec', '-a', 'x', 'cargo'],
      ['cargo'],
    ],
    [['env', '-i', 'node'], ['node']],
    // "1A=" is not a name, so it is the command.
    [
      ['1A=x', 'ls'],
      ['1A=x', 'ls'],
    ],
    [['sudo'], []],
    [['sudo', '-u'], []],
    [
      ['git', 'sudo'],
      ['git', 'sudo'],
    ],
    [['constructor'], ['constructor']],
  ])('%j gives %j', (words, rest) => {
    expect(skipCommandPrefixes(words)).toEqual(rest);
  });
});

describe('quoteForShell', () => {
  test.each<[string, boolean, string]>([
    ['my file.txt', false, 'my\\ file.txt'],
    ['my file.txt', true, 'my file.txt'],
    ['~/notes', false, '~/notes'],
    ['a~b', false, 'a\\~b'],
    [
      '$HOME`x`!&|;()<>*?#{}[]',
      false,
      '\\$HOME\\`x\\`\\!\\&\\|\\;\\(\\)\\<\\>\\*\\?\\#\\{\\}\\[\\]',
    ],
    ['it\'s "q" \\', false, 'it\\\'s\\ \\"q\\"\\ \\\\'],
    ['tab\there', false, 'tab\\\there'],
    ['plain-name_1.2', false, 'plain-name_1.2'],
  ])('%j (quoted %s) gives %j', (text, quoted, out) => {
    expect(quoteForShell(text, quoted)).toBe(out);
  });
});

describe('walkSpec', () => {
  const git = readSpec('git');
  const names = (items: { name: string | string[] }[]) =>
    items.flatMap((i) => (typeof i.name === 'string' ? [i.name] : i.name));
  test.each<[string, string[], string | null, boolean, boolean]>([
    // words, argument to complete, subcommands offered, options offered
    ['top level', ['git'], null, true, true],
    ['a subcommand', ['git', 'checkout'], 'branch', false, true],
    ['an option waiting for its value', ['git', 'commit', '-m'], 'message', false, false],
    ['the value filled', ['git', 'commit', '-m', 'msg'], 'pathspec', false, true],
    ['--opt=value needs nothing more', ['git', 'rebase', '--onto=main'], 'branch', false, true],
    ['an unknown option is no positional', ['git', 'push', '--weird'], 'remote', false, true],
    ['the second positional', ['git', 'push', 'origin'], 'branch', false, true],
    ['past the last, not variadic', ['git', 'push', 'origin', 'main'], null, false, true],
    ['variadic repeats', ['git', 'add', 'a', 'b'], 'pathspec', false, true],
    ['"--" ends options', ['git', 'add', '--', '-x'], 'pathspec', false, false],
    ['nested subcommands', ['git', 'remote', 'rename'], 'remote', false, false],
    ['no descent after a positional', ['git', 'merge', 'x', 'log'], 'branch', false, true],
    [
      'a top-level option before a subcommand',
      ['git', '-C', 'dir', 'status'],
      'pathspec',
      false,
      true,
    ],
  ])('%s', (_name, words, arg, subs, opts) => {
    const walk = walkSpec(git, words);
    expect(walk.arg?.name ?? null).toBe(arg);
    expect(walk.subcommands.length > 0).toBe(subs);
    expect(walk.options.length > 0).toBe(opts);
  });

  test('the subcommands offered at the top are those of the node', () => {
    expect(names(walkSpec(git, ['git']).subcommands)).toContain('cherry-pick');
    expect(names(walkSpec(git, ['git', 'remote']).subcommands)).toEqual([
      'add',
      'remove',
      'rename',
      'set-url',
      'show',
      'prune',
    ]);
  });
});

describe('scoring', () => {
  test.each<[string, string, number]>([
    ['switch', '', 1],
    ['switch', 'sw', 1],
    ['Switch', 'sw', 0.8],
    ['cherry-pick', 'cp', 0.5],
    ['show', 'sw', 0.5],
    ['status', 'xyz', 0],
    ['ab', 'abc', 0],
  ])('%j against %j is %s', (label, word, value) => {
    expect(prefixMatch(label, word)).toBe(value);
  });
});

/** A context over the real spec files with scripted answers for paths and generators. */
function context(over: Partial<CompletionContext> = {}): CompletionContext {
  const library = diskLibrary();
  return {
    loadSpec: (n) => library.loadSpec(n),
    specNames: () => library.specNames(),
    history: () => [],
    paths: async () => [],
    generator: async () => [],
    ...over,
  };
}

const labels = (r: { suggestions: { label: string }[] }) => r.suggestions.map((s) => s.label);

describe('CompletionEngine.complete', () => {
  test('sudo -u root git sw offers switch first, with a space', async () => {
    const engine = createCompletionEngine(context());
    const r = await engine.complete('sudo -u root git sw', 19);
    expect(r.from).toBe(17);
    expect(r.suggestions[0]).toMatchObject({
      label: 'switch',
      insert: 'switch ',
      kind: 'subcommand',
    });
  });

  test('git ch offers checkout and cherry-pick', async () => {
    const r = await createCompletionEngine(context()).complete('git ch', 6);
    expect(labels(r).slice(0, 2).sort()).toEqual(['checkout', 'cherry-pick']);
  });

  test('git checkout offers the branches of its generator, its options after a dash', async () => {
    const generator = vi.fn(async (g: SpecGenerator) =>
      g.kind === 'script' && g.argv.join(' ') === 'git branch -a --format=%(refname:short)'
        ? ['main', 'feature/x']
        : [],
    );
    const engine = createCompletionEngine(context({ generator }));
    const r = await engine.complete('git checkout ', 13);
    expect(r.suggestions.map((s) => [s.label, s.kind, s.insert])).toEqual([
      ['feature/x', 'value', 'feature/x '],
      ['main', 'value', 'main '],
    ]);
    // prefix 1, no uses, priority 70, value context: 0.45 + 0.105 + 0.1
    expect(r.suggestions[0].score).toBeCloseTo(0.655);
    const dash = await engine.complete('git checkout -', 14);
    expect(dash.suggestions[0].kind).toBe('option');
    expect(labels(dash)).toEqual(expect.arrayContaining(['-b', '--track', '--detach']));
  });

  test('npm run offers package scripts; npm i completes install through its second name', async () => {
    const generator = async (g: SpecGenerator) => (g.kind === 'npmScripts' ? ['build', 'dev'] : []);
    const engine = createCompletionEngine(context({ generator }));
    expect(labels(await engine.complete('npm run ', 8))).toEqual(['build', 'dev']);
    const i = await engine.complete('npm i', 5);
    expect(i.suggestions[0]).toMatchObject({ label: 'i', insert: 'i ' });
    expect(labels(i)).toContain('install');
    // "npm i <Tab>" walks into install: its options come when the word starts with a dash.
    expect(labels(await engine.complete('npm i -', 7))).toContain('--save-dev');
  });

  test('cd completes folders only: no trailing space, a slash in the label', async () => {
    const paths = vi.fn(async (partial: string, dirsOnly: boolean) =>
      dirsOnly ? [{ text: `${partial}rc/`, isDir: true }] : [{ text: 'x', isDir: false }],
    );
    const r = await createCompletionEngine(context({ paths })).complete('cd s', 4);
    expect(paths).toHaveBeenCalledWith('s', true);
    const folder = r.suggestions.find((s) => s.kind === 'folder');
    expect(folder).toMatchObject({ label: 'src/', insert: 'src/' });
  });

  test('cd offers a history line only where the folder it names is', async () => {
    const history = ['cd src && ls', 'cd gone', 'cd "my dir"/'];
    const folders = ['src/', 'my dir/'];
    const paths = vi.fn(async (partial: string, dirsOnly: boolean) =>
      folders
        .filter((f) => dirsOnly && f.startsWith(partial))
        .map((text) => ({ text, isDir: true })),
    );
    const engine = createCompletionEngine(context({ history: () => history, paths }));
    const r = await engine.complete('cd ', 3);
    expect(r.suggestions.filter((s) => s.kind === 'history').map((s) => s.label)).toEqual([
      'cd src && ls',
      'cd "my dir"/',
    ]);
    // Nowhere to go: no subfolders, and history names none here.
    folders.length = 0;
    const flat = await engine.complete('cd ', 3);
    expect(flat.suggestions.map((s) => s.label)).toEqual(['-', '~']);
  });

  test('after ls | gr the command names are offered again', async () => {
    const r = await createCompletionEngine(context()).complete('ls | gr', 7);
    expect(r.from).toBe(5);
    expect(r.suggestions[0]).toMatchObject({ label: 'grep', kind: 'command', insert: 'grep ' });
  });

  test('a history command that continues the line comes first', async () => {
    const history = ['git push origin main', 'git pull', 'git push origin main'];
    const engine = createCompletionEngine(context({ history: () => history }));
    const r = await engine.complete('git pu', 6);
    expect(r.suggestions[0]).toMatchObject({
      label: 'git push origin main',
      insert: 'push origin main',
      kind: 'history',
    });
    expect(r.suggestions[0].score).toBeCloseTo(0.72);
    // Then the scored subcommands; push and pull, used in history, outrank nothing else.
    expect(labels(r)).toEqual(expect.arrayContaining(['push', 'pull']));
    // A line equal to a history command is not offered again.
    const same = await engine.complete('git pull', 8);
    expect(same.suggestions.filter((s) => s.kind === 'history')).toEqual([]);
  });

  test('at most 3 history lines', async () => {
    const history = ['ls -a', 'ls -l', 'ls -la', 'ls -lh'];
    const r = await createCompletionEngine(context({ history: () => history })).complete('ls', 2);
    expect(r.suggestions.filter((s) => s.kind === 'history').map((s) => s.label)).toEqual([
      'ls -a',
      'ls -l',
      'ls -la',
    ]);
  });

  test('a quoted word gets its suggestion without backslashes, inside its quote', async () => {
    const paths = async () => [
      { text: 'my file.txt', isDir: false },
      { text: 'my dir/', isDir: true },
    ];
    const r = await createCompletionEngine(context({ paths })).complete('cat "my', 7);
    expect(r.from).toBe(4);
    const inserts = r.suggestions.map((s) => s.insert);
    expect(inserts).toContain('"my file.txt" ');
    expect(inserts).toContain('"my dir/');
    const bare = await createCompletionEngine(context({ paths })).complete('cat my', 6);
    expect(bare.suggestions.map((s) => s.insert)).toContain('my\\ file.txt ');
  });

  test('python3 uses the python spec through the alias table', async () => {
    const r = await createCompletionEngine(context()).complete('python3 -', 9);
    expect(labels(r)).toEqual(expect.arrayContaining(['-m', '-c', '--version']));
  });

  test('without a spec, or with one that fails, paths are completed', async () => {
    const paths = vi.fn(async () => [{ text: 'src/main.rs', isDir: false }]);
    const loadSpec = async (n: string) => (n === 'broken' ? Promise.reject(new Error()) : null);
    const engine = createCompletionEngine(context({ paths, loadSpec }));
    for (const line of ['unknown-tool src/m', 'broken src/m']) {
      const r = await engine.complete(line, line.length);
      expect(r.suggestions).toEqual([
        expect.objectContaining({ label: 'main.rs', insert: 'src/main.rs ', kind: 'file' }),
      ]);
    }
  });

  test('failing generators and paths only remove their candidates', async () => {
    const engine = createCompletionEngine(
      context({
        generator: () => Promise.reject(new Error('git timed out')),
        paths: () => Promise.reject(new Error('io')),
      }),
    );
    const r = await engine.complete('git push ', 9);
    // Nothing survived, so the options of push are offered.
    expect(r.suggestions.length).toBeGreaterThan(0);
    expect(r.suggestions.every((s) => s.kind === 'option')).toBe(true);
  });

  test('the command position offers spec names, aliases and history programs once each', async () => {
    const history = ['FOO=1 terraform plan', 'terraform apply', 'ls | wc'];
    const r = await createCompletionEngine(context({ history: () => history })).complete('', 0);
    const all = labels(r);
    expect(r.suggestions.length).toBe(50);
    expect(new Set(all).size).toBe(all.length);
    const t = await createCompletionEngine(context({ history: () => history })).complete('ter', 3);
    expect(t.suggestions.find((s) => s.kind === 'command')).toMatchObject({
      label: 'terraform',
      insert: 'terraform ',
    });
    const p = await createCompletionEngine(context()).complete('pyth', 4);
    expect(labels(p).slice(0, 2)).toEqual(['python', 'python3']);
  });

  test('frequent words rank higher', async () => {
    const history = Array.from({ length: 31 }, (_, i) => `echo stash ${i}`);
    const r = await createCompletionEngine(context({ history: () => history })).complete(
      'git st',
      6,
    );
    // stash (31 uses: frequency 1) before status; then the rest by label.
    expect(labels(r).slice(0, 2)).toEqual(['stash', 'status']);
    expect(r.suggestions[0].score).toBeCloseTo(0.45 + 0.25 + 0.12 + 0.1);
  });

  test('"--name=" is inserted for a long option that takes a value', async () => {
    const r = await createCompletionEngine(context()).complete('git log --auth', 14);
    expect(r.suggestions[0]).toMatchObject({ label: '--author', insert: '--author=' });
    const s = await createCompletionEngine(context()).complete('git log --onel', 14);
    expect(s.suggestions[0]).toMatchObject({ label: '--oneline', insert: '--oneline ' });
  });

  test('one candidate per insert text and at most 50', async () => {
    const generator = async () => Array.from({ length: 80 }, (_, i) => `b${i % 60}`);
    const r = await createCompletionEngine(context({ generator })).complete('git switch ', 11);
    expect(r.suggestions.length).toBe(50);
    expect(new Set(r.suggestions.map((s) => s.insert)).size).toBe(50);
  });
});

describe('spec library', () => {
  test('loads each spec once, forgets a failed load, answers unknown names at once', async () => {
    let calls = 0;
    const loader = vi.fn(async () => {
      calls += 1;
      if (calls === 1) throw new Error('chunk failed');
      return readSpec('cd');
    });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const library = createSpecLibrary(new Map([['cd', loader]]), { chdir: 'cd', nope: 'missing' });
    expect(await library.loadSpec('cd')).toBeNull();
    expect(warn).toHaveBeenCalled();
    const again = await library.loadSpec('chdir');
    expect(again?.description).toBe('Change folder');
    await library.loadSpec('cd');
    expect(loader).toHaveBeenCalledTimes(2);
    expect(await library.loadSpec('nope')).toBeNull();
    expect(await library.loadSpec('toString')).toBeNull();
    expect(library.specNames()).toEqual(['cd', 'chdir']);
  });

  test('a file that does not have the spec shape counts as a failed load', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    const library = createSpecLibrary(new Map([['x', async () => ({ name: 'x' })]]), {});
    expect(await library.loadSpec('x')).toBeNull();
  });
});

describe('pane context', () => {
  const api = (over: Partial<TerminalClient> = {}) =>
    ({
      historyRecent: async () => [
        { command: 'make test', lastUsedAt: '', uses: 2, here: true },
        { command: 'ls', lastUsedAt: '', uses: 1, here: false },
      ],
      shellHistory: async () => ['ls', 'vim notes.md'],
      completePaths: vi.fn(async () => [{ text: 'a/', isDir: true }]),
      completeGenerator: vi.fn(async () => ['x', 3, 'y']),
      ...over,
    }) as unknown as TerminalClient;

  test("history: the program's own commands first, shell history when enabled, each once", async () => {
    expect(await loadCompletionHistory(api(), '/p', true)).toEqual([
      'make test',
      'ls',
      'vim notes.md',
    ]);
    expect(await loadCompletionHistory(api(), '/p', false)).toEqual(['make test', 'ls']);
    const failing = api({ historyRecent: () => Promise.reject(new Error('database')) });
    expect(await loadCompletionHistory(failing, null, true)).toEqual(['ls', 'vim notes.md']);
  });

  test('paths and generators go to the core with the folder and a 200 ms limit', async () => {
    const client = api();
    const ctx = createCompletionContext({ api: client, cwd: '/p', history: [] });
    expect(await ctx.generator({ kind: 'makeTargets' })).toEqual(['x', 'y']);
    expect(client.completeGenerator).toHaveBeenCalledWith('/p', { kind: 'makeTargets' }, 200);
    await ctx.paths('s', true);
    expect(client.completePaths).toHaveBeenCalledWith('/p', 's', true);
    const unknown = createCompletionContext({ api: client, cwd: null, history: [] });
    expect(await unknown.paths('s', false)).toEqual([]);
    expect(await unknown.generator({ kind: 'npmScripts' })).toEqual([]);
  });
});
