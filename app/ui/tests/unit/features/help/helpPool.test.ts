import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterEach, describe, expect, test } from 'vitest';
import registry from '@registry';
import { buildHelpPool, parseArticle } from '../../../../help/pool.mjs';
import { findHelp, helpAnchors, helpPool, type HelpArticle } from '../../../../src/features/help';
import { commandTable } from '../../../../src/features/commands/table';
import { settingHelpAnchor } from '../../../../src/features/settings';

const srcDir = join(__dirname, '../../../../src');

function sourceFiles(dir: string): string[] {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory()
      ? sourceFiles(join(dir, e.name))
      : /\.tsx?$/.test(e.name)
        ? [join(dir, e.name)]
        : [],
  );
}

/** Every anchor literal the interface's sources hand to a help button or to showHelp. */
function anchorsInSources(): string[] {
  const found = new Set<string>();
  const patterns = [
    /\banchor=["']([^"']+)["']/g,
    /\banchor:\s*["']([^"']+)["']/g,
    /showHelp\(\s*["']([^"']+)["']/g,
    /[hH]elpAnchor\s*=\s*["']([^"']+)["']/g,
  ];
  for (const file of sourceFiles(srcDir)) {
    const text = readFileSync(file, 'utf8');
    for (const p of patterns) for (const m of text.matchAll(p)) found.add(m[1]);
  }
  return [...found].sort();
}

describe('the generated pool', () => {
  test('holds the forty articles in id order with the pool metadata', () => {
    const ids = helpPool.entries.map((e) => e.id);
    expect(ids).toHaveLength(40);
    expect(ids).toEqual([...ids].sort());
    expect(helpPool._meta).toEqual({
      generatedFrom: 'help/en/*.md',
      pool: 'quorvane-help',
      locale: 'en',
      retired: 8,
      schemaVersion: 1,
      updated: '2026-10-12',
    });
    for (const e of helpPool.entries) {
      expect(e.locale).toBe('en');
      expect(e.summary.length).toBeGreaterThan(0);
      expect(e.body).not.toMatch(/^---/);
    }
  });

  test('every setting of the registry has exactly one article', () => {
    const keys = (registry.settings as { key: string }[]).map((s) => s.key);
    expect(keys).toHaveLength(29);
    for (const key of keys) expect(findHelp(settingHelpAnchor(key))?.entry.id, key).toBeTruthy();
  });

  test('every anchor the interface asks for opens an article', () => {
    const asked = [
      ...anchorsInSources(),
      ...Object.values(helpAnchors),
      // Places of screens that ask for an article through a variable.
      'fold.autopilot',
      'shell.find',
    ];
    expect(anchorsInSources()).toEqual(
      expect.arrayContaining(['shell.welcome', 'shell.settings', 'banner.blocks-unavailable']),
    );
    for (const anchor of asked) expect(findHelp(anchor), anchor).not.toBeNull();
  });
});

test('articles about commands name only their real default shortcuts', () => {
  const defaults = new Set(commandTable.flatMap((c) => c.other));
  for (const id of ['keyboard.shortcuts', 'palette.basics', 'terminal.panes', 'workspace.viewer']) {
    const body = helpPool.entries.find((e) => e.id === id)!.body;
    const chords = [
      ...body.matchAll(/\*\*((?:(?:Ctrl|Alt|Shift)\+)+(?!(?:Ctrl|Alt|Shift)\*)\w+)\*\*/g),
    ].map((m) => m[1]);
    expect(chords.length, id).toBeGreaterThan(0);
    for (const chord of chords) expect(defaults.has(chord), `${id}: ${chord}`).toBe(true);
  }
});

describe('findHelp', () => {
  const article = (id: string, anchors: string[], locale = 'en'): HelpArticle => ({
    id,
    title: id,
    summary: 's',
    body: 'b',
    category: 'terminal',
    tags: [],
    audience: [],
    related: [],
    anchors,
    locale,
    updated: '2026-10-12',
  });
  const pools = {
    en: [article('a.one', ['x']), article('a.two', ['y'])],
    fr: [article('a.one', ['x'], 'fr')],
  };

  test.each([
    ['x', 'en', 'a.one', 'en', false],
    ['x', 'fr', 'a.one', 'fr', false],
    ['y', 'fr', 'a.two', 'en', true],
    ['y', 'de', 'a.two', 'en', true],
    ['y', 'en-XA', 'a.two', 'en', true],
  ])('anchor %s in %s opens %s (%s) with fallback %s', (anchor, locale, id, lang, fallback) => {
    const match = findHelp(anchor, locale, pools);
    expect(match?.entry.id).toBe(id);
    expect(match?.entry.locale).toBe(lang);
    expect(match?.fallback).toBe(fallback);
  });

  test('an anchor no article lists finds nothing, in any locale', () => {
    expect(findHelp('nowhere', 'en', pools)).toBeNull();
    expect(findHelp('nowhere', 'fr', pools)).toBeNull();
    expect(findHelp('toString', 'constructor', pools)).toBeNull();
  });

  test('the real pool: a setting opens its article, English-only outside English', () => {
    expect(findHelp('setting:appearance.theme')).toMatchObject({
      entry: { title: 'Themes - Mosaic, Paper, Deep Sea, Ember and Orchid' },
      fallback: false,
    });
    expect(findHelp('setting:appearance.theme', 'de')?.fallback).toBe(true);
    expect(findHelp('shell.welcome')?.entry.title).toBe('Welcome to Quorvane');
  });
});

describe('building a pool from Markdown', () => {
  let dir = '';
  afterEach(() => {
    if (dir) rmSync(dir, { recursive: true, force: true });
    dir = '';
  });

  const front = (fields: Record<string, string>) =>
    [
      '---',
      ...Object.entries({
        title: 'A title',
        summary: 'A summary.',
        category: 'terminal',
        tags: '[]',
        audience: '[]',
        related: '[]',
        anchors: '[]',
        updated: '2026-01-02',
        ...fields,
      })
        .filter(([, v]) => v !== '')
        .map(([k, v]) => (v.startsWith('\n') ? `${k}:${v}` : `${k}: ${v}`)),
      '---',
      '',
      'Body **text**.',
      '',
    ].join('\n');

  function pool(files: Record<string, string>) {
    dir = mkdtempSync(join(tmpdir(), 'help-pool-'));
    mkdirSync(join(dir, 'en'));
    for (const [name, text] of Object.entries(files)) writeFileSync(join(dir, 'en', name), text);
    return () => buildHelpPool(dir, 'en');
  }

  test('reads lists, quoted titles and the body, newest date as the pool date', () => {
    const build = pool({
      'b.two.md': front({ updated: '2026-03-04', related: '\n  - a.one' }),
      'a.one.md': front({
        title: "'Folds: it''s a title'",
        anchors: '\n  - setting:x.y\n  - shell.tabs',
        tags: '\n  - one\n  - two',
      }),
    });
    const built = build();
    expect(built.entries.map((e) => e.id)).toEqual(['a.one', 'b.two']);
    expect(built.entries[0]).toMatchObject({
      title: "Folds: it's a title",
      anchors: ['setting:x.y', 'shell.tabs'],
      tags: ['one', 'two'],
      body: 'Body **text**.',
      locale: 'en',
    });
    expect(built._meta.updated).toBe('2026-03-04');
  });

  test.each([
    [
      'a shared anchor',
      { 'a.one.md': { anchors: '\n  - x' }, 'a.two.md': { anchors: '\n  - x' } },
      /a.two.*anchor x is also listed by a.one/,
    ],
    ['an unknown related id', { 'a.one.md': { related: '\n  - a.zero' } }, /related a.zero/],
    ['an unknown category', { 'a.one.md': { category: 'misc' } }, /unknown category misc/],
    ['an unknown audience', { 'a.one.md': { audience: '\n  - everyone' } }, /unknown audience/],
    ['a missing summary', { 'a.one.md': { summary: '' } }, /a\.one\.md: summary is missing/],
    ['a bad date', { 'a.one.md': { updated: '2026-13-01' } }, /not YYYY-MM-DD/],
    ['an unknown field', { 'a.one.md': { colour: 'red' } }, /unknown field colour/],
    ['a file name that is no id', { 'nodot.md': {} }, /nodot is not an area/],
  ])('refuses %s, naming the file', (_what, files, message) => {
    const texts = Object.fromEntries(
      Object.entries(files).map(([name, fields]) => [
        name,
        front(fields as Record<string, string>),
      ]),
    );
    expect(pool(texts)).toThrow(message);
  });

  test.each([
    ['no opening line', 'title: x\n', /does not open/],
    ['no closing line', '---\ntitle: x\n', /not closed/],
    ['a stray list item', '---\n  - x\n---\nbody', /list item outside a list/],
    ['a line that is no pair', '---\njust words\n---\nbody', /not a "key: value" line/],
    ['a field given twice', '---\ntitle: a\ntitle: b\n---\nbody', /title is given twice/],
  ])('front matter with %s is refused', (_what, text, message) => {
    expect(() => parseArticle(text)).toThrow(message);
  });
});
