import { describe, expect, test } from 'vitest';
import {
  assignShortcuts,
  categoryTitleId,
  chordFromEvent,
  commandTable,
  commandTitleId,
  defaultShortcuts,
  displayShortcut,
  isMacPlatform,
  isShellSensitive,
  normalizeShortcut,
  resetShortcuts,
  resolveBindings,
  sanitizeBindings,
  tileCommandDef,
} from '../../../../src/features/commands';
import { catalogOf } from '../../../../src/features/i18n';

describe('shortcut grammar', () => {
  test.each([
    ['Meta+Shift+T', 'Shift+Meta+T'],
    ['Shift+Meta+T', 'Shift+Meta+T'],
    ['Meta+Alt+Shift+Ctrl+BracketRight', 'Ctrl+Alt+Shift+Meta+BracketRight'],
    ['Alt+7', 'Alt+7'],
    ['Ctrl+Comma', 'Ctrl+Comma'],
    ['F5', 'F5'],
    ['Shift+F12', 'Shift+F12'],
    ['Ctrl+Space', 'Ctrl+Space'],
    ['Shift+A', null],
    ['A', null],
    ['Ctrl+a', null],
    ['ctrl+A', null],
    ['Ctrl+Ctrl+A', null],
    ['Ctrl+F13', null],
    ['Ctrl+F0', null],
    ['Ctrl+', null],
    ['', null],
    ['Ctrl+Shift', null],
    ['Ctrl + A', null],
    ['Ctrl+Esc', null],
    ['Cmd+A', null],
    ['Ctrl+AB', null],
  ])('%j normalises to %j', (text, normal) => {
    expect(normalizeShortcut(text)).toBe(normal);
  });

  const ev = (code: string, key: string, mods: string[] = []) => ({
    code,
    key,
    ctrlKey: mods.includes('ctrl'),
    altKey: mods.includes('alt'),
    shiftKey: mods.includes('shift'),
    metaKey: mods.includes('meta'),
  });

  test.each([
    ['AZERTY: the Q position with Meta is Meta+Q by code', ev('KeyQ', 'a', ['meta']), 'Meta+Q'],
    ['digits by position', ev('Digit1', '&', ['alt']), 'Alt+1'],
    ['numpad digit', ev('Numpad4', '4', ['ctrl']), 'Ctrl+4'],
    ['numpad enter', ev('NumpadEnter', 'Enter', ['ctrl', 'shift']), 'Ctrl+Shift+Enter'],
    ['named code', ev('BracketRight', '}', ['ctrl', 'shift']), 'Ctrl+Shift+BracketRight'],
    ['unknown code falls back to a letter key', ev('', 'k', ['ctrl']), 'Ctrl+K'],
    ['unknown code falls back to punctuation', ev('Unidentified', ',', ['ctrl']), 'Ctrl+Comma'],
    ['unknown code and key', ev('Unidentified', 'é', ['ctrl']), null],
    ['shift alone is typing', ev('KeyA', 'A', ['shift']), null],
    ['no modifier is typing', ev('KeyA', 'a'), null],
    ['a function key alone', ev('F5', 'F5'), 'F5'],
    ['a modifier key itself', ev('ControlLeft', 'Control', ['ctrl']), null],
  ])('%s', (_, event, chord) => {
    expect(chordFromEvent(event)).toBe(chord);
  });

  test.each([
    ['Shift+Meta+BracketRight', true, '⇧⌘]'],
    ['Ctrl+Alt+Shift+Meta+ArrowUp', true, '⌃⌥⇧⌘↑'],
    ['Meta+Enter', true, '⌘↩'],
    ['Meta+Space', true, '⌘Space'],
    ['Ctrl+Shift+BracketRight', false, 'Ctrl+Shift+]'],
    ['Shift+Meta+ArrowUp', false, 'Shift+Win+ArrowUp'],
    ['Ctrl+Comma', false, 'Ctrl+,'],
    ['F5', false, 'F5'],
    ['not a shortcut', false, 'not a shortcut'],
  ])('%s on mac=%s shows %j', (text, mac, shown) => {
    expect(displayShortcut(text, mac)).toBe(shown);
  });

  test.each([
    ['Ctrl+C', true],
    ['Ctrl+BracketLeft', true],
    ['Ctrl+Backslash', true],
    ['Ctrl+Space', true],
    ['Ctrl+Shift+C', false],
    ['Ctrl+1', false],
    ['Alt+C', false],
    ['Meta+C', false],
  ])('%s shell-sensitive: %s', (text, sensitive) => {
    expect(isShellSensitive(text)).toBe(sensitive);
  });

  test.each([
    [{ platform: 'MacIntel', userAgent: '' }, true],
    [{ platform: 'iPad', userAgent: '' }, true],
    [{ platform: '', userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7)' }, true],
    [{ platform: 'Linux x86_64', userAgent: 'Mozilla/5.0 (X11; Linux x86_64)' }, false],
  ])('isMacPlatform(%j) is %s', (nav, mac) => {
    expect(isMacPlatform(nav)).toBe(mac);
  });
});

describe('command table', () => {
  test('68 commands with unique ids, every default in normal form and owned by one command', () => {
    expect(commandTable).toHaveLength(68);
    expect(new Set(commandTable.map((c) => c.id)).size).toBe(68);
    for (const mac of [true, false]) {
      const seen = new Map<string, string>();
      for (const def of commandTable) {
        const raw = mac ? def.mac : def.other;
        expect(defaultShortcuts(def, mac)).toEqual(raw);
        for (const s of raw) {
          expect(seen.get(s), `${s} of ${def.id}`).toBeUndefined();
          seen.set(s, def.id);
        }
      }
    }
    const hidden = commandTable.filter((c) => c.palette === false).map((c) => c.id);
    expect(hidden).toEqual(Array.from({ length: 9 }, (_, i) => `tab.goto.${i + 1}`));
  });

  test.each([
    ['app.checkUpdates', 'cmd-app-check-updates'],
    ['tab.goto.7', 'cmd-tab-goto'],
    ['pane.splitRight', 'cmd-pane-split-right'],
    ['attachments.openFolder', 'cmd-attachments-open-folder'],
  ])('title id of %s is %s', (id, message) => {
    expect(commandTitleId(id)).toBe(message);
  });

  test('every title and category message exists in the English catalog', () => {
    const ids = new Set([...catalogOf('en')!.matchAll(/^([a-z][a-z0-9-]*) =/gm)].map((m) => m[1]));
    const wanted = new Set(commandTable.map((c) => commandTitleId(c.id)));
    for (const c of ['tabs', 'panes', 'terminal', 'app', 'tiles']) wanted.add(categoryTitleId(c));
    expect([...wanted].filter((id) => !ids.has(id))).toEqual([]);
  });

  test('a tile command has its own title, category tiles and its one shortcut per platform', () => {
    expect(
      tileCommandDef({ id: 't.x.go', tileId: 't.x', title: 'Go', mac: 'Meta+G', other: '' }),
    ).toEqual({ id: 't.x.go', category: 'tiles', mac: ['Meta+G'], other: [], title: 'Go' });
  });
});

describe('bindings', () => {
  test.each([
    ['a string', 'Meta+T', {}],
    ['an array', ['Meta+T'], {}],
    ['null', null, {}],
    [
      'entries that are not lists dropped, non-text elements dropped',
      { 'tab.new': ['Meta+Y', 3, null], 'tab.close': 'Meta+W', 'x.y': [] },
      { 'tab.new': ['Meta+Y'], 'x.y': [] },
    ],
  ])('sanitizeBindings of %s', (_, value, result) => {
    expect(sanitizeBindings(value)).toEqual(result);
  });

  test('an entry named __proto__ stays an ordinary entry', () => {
    const b = sanitizeBindings(JSON.parse('{"__proto__": ["Meta+Y"]}'));
    expect(Object.getPrototypeOf(b)).toBe(Object.prototype);
    expect(Object.keys(b)).toEqual(['__proto__']);
  });

  test('an entry is normalised, de-duplicated and replaces all defaults', () => {
    const r = resolveBindings(
      {
        'tab.new': ['Meta+Shift+T', 'Shift+Meta+T', 'Meta+Shift+T', 'junk'],
        'pane.close': [],
        'no.such': ['Meta+J'],
      },
      true,
    );
    expect(r.byCommand['tab.new']).toEqual(['Shift+Meta+T']);
    expect(r.byCommand['pane.close']).toEqual([]);
    expect(r.byChord['Meta+W']).toBeUndefined();
    expect(r.byChord['Meta+J']).toBeUndefined();
    expect(r.byCommand['tab.next']).toEqual(['Ctrl+Tab', 'Shift+Meta+BracketRight']);
    // The user's entry beats tab.reopen's default for the same chord.
    expect(r.byChord['Shift+Meta+T']).toBe('tab.new');
    expect(r.conflicts['Shift+Meta+T']).toEqual(['tab.new', 'tab.reopen']);
  });

  test('a user shortcut owns the chord; both holders are listed as a conflict', () => {
    const r = resolveBindings({ 'tab.new': ['Meta+D'] }, true);
    expect(r.byChord['Meta+D']).toBe('tab.new');
    expect(r.byCommand['pane.splitRight']).toEqual(['Meta+D']);
    expect(r.conflicts['Meta+D']).toEqual(['tab.new', 'pane.splitRight']);
    expect(Object.keys(r.conflicts)).toEqual(['Meta+D']);
  });

  test('two user entries with one shortcut: the earlier command in the table owns it', () => {
    const r = resolveBindings({ 'fold.list': ['Ctrl+Alt+J'], 'tab.rename': ['Ctrl+Alt+J'] }, false);
    expect(r.byChord['Ctrl+Alt+J']).toBe('tab.rename');
    expect(r.conflicts['Ctrl+Alt+J']).toEqual(['tab.rename', 'fold.list']);
  });

  test('defaults without overrides own their chords and make no conflicts', () => {
    const r = resolveBindings({}, false);
    expect(r.byChord['Ctrl+Shift+T']).toBe('tab.new');
    expect(r.byChord['Alt+9']).toBe('tab.goto.9');
    expect(r.conflicts).toEqual({});
  });

  test('tile commands resolve after the table and lose a shared default to it', () => {
    const list = [
      ...commandTable,
      tileCommandDef({ id: 't.a', tileId: 't', title: 'A', mac: '', other: 'Ctrl+Shift+T' }),
      tileCommandDef({ id: 't.b', tileId: 't', title: 'B', mac: '', other: 'Ctrl+Alt+F9' }),
    ];
    const r = resolveBindings({}, false, list);
    expect(r.byChord['Ctrl+Shift+T']).toBe('tab.new');
    expect(r.byChord['Ctrl+Alt+F9']).toBe('t.b');
  });

  test('assigning a chord takes it from its holder, which keeps an (empty) entry', () => {
    const effective = resolveBindings({}, true).byCommand['tab.close'];
    const next = assignShortcuts({}, 'tab.close', [...effective, 'Meta+W'], true);
    expect(next).toEqual({ 'tab.close': ['Shift+Meta+W', 'Meta+W'], 'pane.close': [] });
    const r = resolveBindings(next, true);
    expect(r.byChord['Meta+W']).toBe('tab.close');
    expect(r.conflicts).toEqual({});
  });

  test('assigning exactly the defaults removes the entry; unknown ids keep theirs', () => {
    const start = { 'tab.new': ['Meta+Y'], 'gone.tile': ['Meta+J'] };
    expect(assignShortcuts(start, 'tab.new', ['Meta+T'], true)).toEqual({
      'gone.tile': ['Meta+J'],
    });
    // Giving pane.close its chord back restores both commands to their defaults.
    const taken = assignShortcuts({}, 'tab.close', ['Shift+Meta+W', 'Meta+W'], true);
    expect(assignShortcuts(taken, 'pane.close', ['Meta+W'], true)).toEqual({});
    expect(assignShortcuts(taken, 'tab.close', ['Shift+Meta+W'], true)).toEqual({
      'pane.close': [],
    });
  });

  test('assigning normalises and drops junk; removing one shortcut is assigning the rest', () => {
    expect(assignShortcuts({}, 'tab.next', ['Ctrl+Tab'], false)).toEqual({
      'tab.next': ['Ctrl+Tab'],
    });
    expect(assignShortcuts({}, 'tab.rename', ['Alt+Ctrl+R', 'nope', 'Ctrl+Alt+R'], false)).toEqual({
      'tab.rename': ['Ctrl+Alt+R'],
    });
  });

  test('resetShortcuts drops only that entry and leaves the input untouched', () => {
    const start = { 'tab.new': ['Meta+Y'], 'pane.close': [] };
    expect(resetShortcuts(start, 'tab.new')).toEqual({ 'pane.close': [] });
    expect(start).toEqual({ 'tab.new': ['Meta+Y'], 'pane.close': [] });
  });
});
