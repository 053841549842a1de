import type { ILink, ILinkProvider, Terminal } from '@xterm/xterm';
import { describe, expect, test, vi } from 'vitest';
import {
  createFileCheck,
  findLinks,
  findPathCandidates,
  folderText,
  handleFolderDoubleClick,
  iconEntries,
  lineStartEntry,
  plainLine,
  readLine,
  registerPathLinks,
  resolvePath,
  treeContext,
  treeTargets,
  type FolderDoubleClickOptions,
} from '../../../../src/features/links';

describe('path candidates', () => {
  test.each<[string, [string, number | null, number | null][]]>([
    ['error in src/main.rs:10:5 here', [['src/main.rs', 10, 5]]],
    ['see README.md.', [['README.md', null, null]]],
    [
      './build.sh and ../up/x and ~/notes.md',
      [
        ['./build.sh', null, null],
        ['../up/x', null, null],
        ['~/notes.md', null, null],
      ],
    ],
    ['open /etc/hosts', [['/etc/hosts', null, null]]],
    ['at run (/home/u/p/index.js:3:9)', [['/home/u/p/index.js', 3, 9]]],
    [
      '"quoted/path.txt", [a/b]',
      [
        ['quoted/path.txt', null, null],
        ['a/b', null, null],
      ],
    ],
    ['Cargo.TOML passes, x.unknown does not', [['Cargo.TOML', null, null]]],
    ['https://example.com/a/b.md', []],
    ['file:src/a.ts key:main.rs', []],
    ['a path //double/slash and /// only', []],
    [
      '--out/x -d/y .hidden/z',
      [
        ['--out/x', null, null],
        ['-d/y', null, null],
        ['.hidden/z', null, null],
      ],
    ],
    ['foo-bar/baz.c:12', [['foo-bar/baz.c', 12, null]]],
    ['.env and .gitignore', [['.env', null, null]]],
    ['', []],
  ])('%j', (text, expected) => {
    const found = findPathCandidates(text);
    expect(found.map((c) => [c.path, c.line, c.column])).toEqual(expected);
    for (const c of found) expect(text.slice(c.start, c.end)).toBe(c.path);
  });
});

describe('resolvePath', () => {
  test.each<[string, string | null, string | null]>([
    ['src/main.rs', '/p', '/p/src/main.rs'],
    ['./a/./b', '/p/', '/p/a/b'],
    ['../x', '/p/q', '/p/x'],
    ['../../../../x', '/p/q', '/x'],
    ['/etc/hosts', null, '/etc/hosts'],
    ['~', null, '~'],
    ['~/notes', '/p', '~/notes'],
    ['rel', null, null],
    ['rel', '', null],
    ['a//b/', '/', '/a/b'],
  ])('%j in %j is %j', (path, folder, out) => {
    expect(resolvePath(path, folder)).toBe(out);
  });
});

/** A terminal line of cells: "" an empty cell, a leading "\0" marks the second half of a wide one. */
const cells = (list: string[]) => ({
  length: list.length,
  getCell: (x: number) =>
    x < list.length
      ? {
          getChars: () => (list[x] === '\0' ? '' : list[x]),
          getWidth: () => (list[x] === '\0' ? 0 : list[x] === '界' ? 2 : 1),
        }
      : undefined,
});

test('a line is read cell by cell with the column of every character', () => {
  const line = readLine(cells(['a', '', 'b', '界', '\0', 'c', '😀', ' ', '', '']));
  expect(line.text).toBe('a b界c😀');
  expect(line.columns).toEqual([0, 1, 2, 3, 5, 6, 6]);
  expect(line.widths).toEqual([1, 1, 1, 2, 1, 1, 1]);
});

describe('tree entries', () => {
  test.each<[string, string | null, number]>([
    ['├── main.rs', 'main.rs', 4],
    ['│   └── util/', 'util', 8],
    ['|-- README.md  12 KB', 'README.md', 4],
    ['`-- lib', 'lib', 4],
    ['  • item one', 'item one', 4],
    ['\uE5FF src', 'src', 2],
    ['src', 'src', 0],
    ['│   ', null, 0],
  ])('line start entry of %j', (text, name, column) => {
    const entry = lineStartEntry(plainLine(text));
    expect(entry?.name ?? null).toBe(name);
    if (entry) expect(entry.column).toBe(column);
  });

  test.each<[string, string[]]>([
    ['\uE5FF src    \uF15B main.rs', ['src', 'main.rs']],
    ['├── \uE5FF util', ['util']],
    ['📁\uFE0F docs', ['docs']],
    ['├── main.rs', []],
    ['a \uE5FF  b', []],
  ])('icon entries of %j', (text, names) => {
    expect(iconEntries(plainLine(text)).map((e) => e.name)).toEqual(names);
  });
});

/** A screen of plain lines and the candidate `name` on line `row`. */
function screen(lines: string[]) {
  const parsed = lines.map(plainLine);
  const getLine = (r: number) => parsed[r] ?? null;
  const at = (row: number, name: string) => {
    const c = findPathCandidates(parsed[row].text).find((x) => x.path === name)!;
    return treeContext(getLine, row, c);
  };
  return { getLine, at };
}

describe('tree listings', () => {
  test('a `tree` listing of src: main.rs below util is src/util/main.rs', () => {
    const s = screen(['$ tree src', 'src', '├── util', '│   └── main.rs', '└── lib.rs']);
    const ctx = s.at(3, 'main.rs')!;
    expect(ctx).toEqual({ mode: 'tree', parents: ['util', 'src'], roots: ['src', 'tree'] });
    expect(treeTargets('/p', 'main.rs', ctx).slice(0, 3)).toEqual([
      '/p/src/util/main.rs',
      '/p/util/main.rs',
      '/p/main.rs',
    ]);
    // lib.rs is a child of the top line.
    expect(s.at(4, 'lib.rs')).toMatchObject({ parents: ['src'] });
  });

  test('a listing under "." ends at it and takes its roots from the lines above', () => {
    const s = screen(['~/w/app $ tree', '.', '`-- src', '    `-- main.rs']);
    const ctx = s.at(3, 'main.rs')!;
    expect(ctx.parents).toEqual(['src']);
    expect(ctx.roots).toEqual(['tree']);
  });

  test('an icon listing walks back along the icons', () => {
    const s = screen(['\uE5FF project', '  \uE5FF src', '    \uF15B main.rs']);
    expect(s.at(2, 'main.rs')).toEqual({
      mode: 'icon',
      parents: ['src', 'project'],
      roots: ['project'],
    });
  });

  test('an icon entry far to the left ends the walk', () => {
    const s = screen(['\uE5FF far', '              \uE5FF near', '                \uF15B a.rs']);
    expect(s.at(2, 'a.rs')).toMatchObject({ parents: ['near'] });
  });

  test('a name that is not an entry of its line has no tree context', () => {
    const s = screen(['src', '├── util', 'error in main.rs']);
    expect(s.at(2, 'main.rs')).toBeNull();
  });

  test('roots also match ancestors of the folder by name', () => {
    const targets = treeTargets('/home/u/app/src', 'x.rs', {
      mode: 'tree',
      parents: [],
      roots: ['app'],
    });
    expect(targets).toEqual([
      '/home/u/app/src/x.rs',
      '/home/u/app/src/app/x.rs',
      '/home/u/app/x.rs',
    ]);
  });
});

describe('findLinks', () => {
  const files = (...paths: string[]) => {
    const set = new Set(paths);
    return vi.fn(async (p: string) => set.has(p));
  };

  test('only existing files become links, relative ones against the folder', async () => {
    const s = screen(['error: src/main.rs:3 and src/gone.rs and /etc/hosts']);
    const isFile = files('/p/src/main.rs', '/etc/hosts');
    const links = await findLinks(s.getLine, 0, '/p', isFile);
    expect(links.map((l) => [l.target, l.how])).toEqual([
      ['/p/src/main.rs', { relative: true, tree: false }],
      ['/etc/hosts', { relative: false, tree: false }],
    ]);
    // Without a folder only the absolute path can be checked.
    expect((await findLinks(s.getLine, 0, null, isFile)).map((l) => l.target)).toEqual([
      '/etc/hosts',
    ]);
  });

  test('a tree entry links to the file under its folders', async () => {
    const s = screen(['src', '├── util', '│   └── main.rs']);
    const links = await findLinks(s.getLine, 2, '/p', files('/p/src/util/main.rs'));
    expect(links).toEqual([
      { start: 8, end: 15, target: '/p/src/util/main.rs', how: { relative: true, tree: true } },
    ]);
  });

  test('the provider turns them into links over their cells', async () => {
    const rows = [cells([...'  ', '界', '\0', ...' a.md x'])];
    let provider: ILinkProvider | null = null;
    const term = {
      buffer: { active: { getLine: (r: number) => rows[r] } },
      registerLinkProvider: (p: ILinkProvider) => {
        provider = p;
        return { dispose() {} };
      },
    } as unknown as Terminal;
    const onOpenFile = vi.fn();
    registerPathLinks(term, { cwd: () => '/p', onOpenFile, isFile: files('/p/a.md') });
    const links = await new Promise<ILink[] | undefined>((done) => provider!.provideLinks(1, done));
    expect(links).toHaveLength(1);
    expect(links![0].range).toEqual({ start: { x: 6, y: 1 }, end: { x: 9, y: 1 } });
    expect(links![0].text).toBe('a.md');
    links![0].activate(new MouseEvent('click'), 'a.md');
    expect(onOpenFile).toHaveBeenCalledWith('/p/a.md', { relative: true, tree: false });
    const none = await new Promise((done) => provider!.provideLinks(2, done));
    expect(none).toBeUndefined();
  });
});

describe('file check', () => {
  test('answers are kept 3 s, failures count as no file, the cache empties at 500', async () => {
    let t = 0;
    const api = {
      docStat: vi.fn(async (p: string) => {
        if (p.includes('missing')) throw { code: 'not-found', message: p };
        return { size: 1, modifiedMs: 1 };
      }),
      docIsDir: vi.fn(async (p: string) => p.endsWith('/dir')),
    };
    const isFile = createFileCheck(api, () => t);
    expect(await isFile('/p/a')).toBe(true);
    expect(await isFile('/p/dir')).toBe(false);
    expect(await isFile('/p/missing')).toBe(false);
    t = 2999;
    await isFile('/p/a');
    expect(api.docStat).toHaveBeenCalledTimes(3);
    t = 3000;
    await isFile('/p/a');
    expect(api.docStat).toHaveBeenCalledTimes(4);
    for (let i = 0; i < 497; i++) await isFile(`/p/f${i}`);
    // 500 entries now: the next new path empties the cache, so /p/dir is asked again.
    await isFile('/p/new');
    await isFile('/p/dir');
    expect(api.docStat).toHaveBeenCalledTimes(4 + 497 + 2);
  });
});

describe('double-click cd', () => {
  const options = (over: Partial<FolderDoubleClickOptions> = {}) => {
    const o = {
      selection: () => 'my dir/',
      cwd: () => '/p',
      atPrompt: () => true,
      isDir: vi.fn(async () => true),
      send: vi.fn(),
      clearSelection: vi.fn(),
      record: vi.fn(),
      ...over,
    };
    return o;
  };
  const plain = { button: 0, altKey: false, ctrlKey: false, metaKey: false, shiftKey: false };

  test('at the prompt it types cd, the quoted folder and a carriage return', async () => {
    const o = options({ selection: () => ' my$dir/ ' });
    expect(await handleFolderDoubleClick(plain, o)).toBe(true);
    expect(o.isDir).toHaveBeenCalledWith('/p/my$dir');
    expect(o.send).toHaveBeenCalledWith('cd /p/my\\$dir\r');
    expect(o.clearSelection).toHaveBeenCalled();
    expect(o.record).toHaveBeenCalledWith({
      action: 'ui.terminal.cd',
      details: { via: 'double-click', relative: true },
    });
    const home = options({ selection: () => '~/src' });
    await handleFolderDoubleClick(plain, home);
    expect(home.send).toHaveBeenCalledWith('cd ~/src\r');
    expect(home.record).toHaveBeenCalledWith(
      expect.objectContaining({ details: { via: 'double-click', relative: false } }),
    );
  });

  test.each<[string, Partial<FolderDoubleClickOptions>, Partial<typeof plain>]>([
    ['while a program runs', { atPrompt: () => false }, {}],
    ['with a modifier key', {}, { metaKey: true }],
    ['with another button', {}, { button: 1 }],
    ['on a file', { isDir: async () => false }, {}],
    ['when the folder check fails', { isDir: () => Promise.reject(new Error('io')) }, {}],
    ['on text with white space', { selection: () => 'a b' }, {}],
    ['on a relative name without a folder', { cwd: () => null }, {}],
  ])('types nothing %s', async (_name, over, event) => {
    const o = options(over);
    expect(await handleFolderDoubleClick({ ...plain, ...event }, o)).toBe(false);
    expect(o.send).not.toHaveBeenCalled();
    expect(o.record).not.toHaveBeenCalled();
  });

  test('types nothing when the prompt is gone by the time the folder is known', async () => {
    let ready = true;
    const o = options({
      atPrompt: () => ready,
      isDir: async () => {
        ready = false;
        return true;
      },
    });
    expect(await handleFolderDoubleClick(plain, o)).toBe(false);
    expect(o.send).not.toHaveBeenCalled();
  });

  test.each<[string, string | null]>([
    ['src/', 'src'],
    ['/', '/'],
    ['///', '/'],
    ['', null],
    ['a\0b', null],
    ['x'.repeat(1025), null],
    ['x'.repeat(1024), 'x'.repeat(1024)],
  ])('selection %j as a folder is %j', (selection, out) => {
    expect(folderText(selection)).toBe(out);
  });
});
