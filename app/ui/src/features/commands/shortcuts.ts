// Shortcut texts ("Ctrl+Shift+T"): the one form used by the command table, the user's
// `keyboard.bindings`, tile registrations and menu accelerators. Texts are compared only in their
// normal form; a text that does not parse is dropped wherever it is read.

export interface KeyChord {
  ctrl: boolean;
  alt: boolean;
  shift: boolean;
  meta: boolean;
  key: string;
}

const namedKeys = [
  'ArrowUp',
  'ArrowDown',
  'ArrowLeft',
  'ArrowRight',
  'Enter',
  'Tab',
  'Space',
  'Escape',
  'Backspace',
  'Delete',
  'Insert',
  'Home',
  'End',
  'PageUp',
  'PageDown',
  'Comma',
  'Period',
  'Slash',
  'Backslash',
  'Semicolon',
  'Quote',
  'Backquote',
  'Minus',
  'Equal',
  'BracketLeft',
  'BracketRight',
] as const;

const namedKeySet: ReadonlySet<string> = new Set(namedKeys);
const functionKey = /^F([1-9]|1[0-2])$/;

function isFunctionKey(key: string): boolean {
  return functionKey.test(key);
}

/** A key name of the grammar: A-Z, 0-9, F1-F12 or one of the 26 names. */
export function isKeyName(key: string): boolean {
  return /^[A-Z0-9]$/.test(key) || isFunctionKey(key) || namedKeySet.has(key);
}

type Modifier = 'ctrl' | 'alt' | 'shift' | 'meta';
const modifierOf: Readonly<Record<string, Modifier>> = {
  Ctrl: 'ctrl',
  Alt: 'alt',
  Shift: 'shift',
  Meta: 'meta',
};

// Without Ctrl, Alt or Meta a key press is ordinary typing; only function keys may stand alone.
function isValidChord(c: KeyChord): boolean {
  return isKeyName(c.key) && (c.ctrl || c.alt || c.meta || isFunctionKey(c.key));
}

export function parseShortcut(text: string): KeyChord | null {
  if (typeof text !== 'string') return null;
  const parts = text.split('+');
  const key = parts.pop() ?? '';
  const chord: KeyChord = { ctrl: false, alt: false, shift: false, meta: false, key };
  for (const part of parts) {
    const mod = Object.hasOwn(modifierOf, part) ? modifierOf[part] : undefined;
    if (!mod || chord[mod]) return null;
    chord[mod] = true;
  }
  return isValidChord(chord) ? chord : null;
}

/** Modifiers in the fixed order Ctrl, Alt, Shift, Meta, then the key. */
export function formatShortcut(chord: KeyChord): string {
  const parts: string[] = [];
  if (chord.ctrl) parts.push('Ctrl');
  if (chord.alt) parts.push('Alt');
  if (chord.shift) parts.push('Shift');
  if (chord.meta) parts.push('Meta');
  parts.push(chord.key);
  return parts.join('+');
}

export function normalizeShortcut(text: string): string | null {
  const chord = parseShortcut(text);
  return chord ? formatShortcut(chord) : null;
}

/** The key by physical position, so letters and digits do not follow the keyboard layout. */
export function keyFromCode(code: string): string | null {
  let m = /^Key([A-Z])$/.exec(code);
  if (m) return m[1];
  m = /^(?:Digit|Numpad)([0-9])$/.exec(code);
  if (m) return m[1];
  if (code === 'NumpadEnter') return 'Enter';
  return isKeyName(code) ? code : null;
}

const punctuation: Readonly<Record<string, string>> = {
  ',': 'Comma',
  '.': 'Period',
  '/': 'Slash',
  '\\': 'Backslash',
  ';': 'Semicolon',
  "'": 'Quote',
  '`': 'Backquote',
  '-': 'Minus',
  '=': 'Equal',
  '[': 'BracketLeft',
  ']': 'BracketRight',
  ' ': 'Space',
};

/** The fallback for events whose code is unknown (some virtual keyboards, remote sessions). */
export function keyFromKeyValue(value: string): string | null {
  if (isKeyName(value)) return value;
  if (/^[a-z]$/.test(value)) return value.toUpperCase();
  return Object.hasOwn(punctuation, value) ? punctuation[value] : null;
}

export interface KeyEventLike {
  code?: string;
  key?: string;
  ctrlKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  metaKey: boolean;
}

export function chordFromEvent(event: KeyEventLike): string | null {
  const key = keyFromCode(event.code ?? '') ?? keyFromKeyValue(event.key ?? '');
  if (!key) return null;
  const chord: KeyChord = {
    ctrl: event.ctrlKey,
    alt: event.altKey,
    shift: event.shiftKey,
    meta: event.metaKey,
    key,
  };
  return isValidChord(chord) ? formatShortcut(chord) : null;
}

export function isMacPlatform(
  nav: Pick<Navigator, 'platform' | 'userAgent'> | undefined = globalThis.navigator,
): boolean {
  if (!nav) return false;
  return /mac|iphone|ipad/i.test(nav.platform ?? '') || /mac os x/i.test(nav.userAgent ?? '');
}

const keyText: Readonly<Record<string, string>> = {
  Comma: ',',
  Period: '.',
  Slash: '/',
  Backslash: '\\',
  Semicolon: ';',
  Quote: "'",
  Backquote: '`',
  Minus: '-',
  Equal: '=',
  BracketLeft: '[',
  BracketRight: ']',
};

const macKeyText: Readonly<Record<string, string>> = {
  ArrowUp: '↑',
  ArrowDown: '↓',
  ArrowLeft: '←',
  ArrowRight: '→',
  Enter: '↩',
  Tab: '⇥',
  Escape: '⎋',
  Backspace: '⌫',
  Delete: '⌦',
  PageUp: '⇞',
  PageDown: '⇟',
};

/** The text shown to the user: glyphs on macOS, "Ctrl+Win+T" elsewhere; unparsable text as is. */
export function displayShortcut(text: string, mac: boolean): string {
  const c = parseShortcut(text);
  if (!c) return text;
  const key = keyText[c.key] ?? (mac ? macKeyText[c.key] : undefined) ?? c.key;
  if (mac) {
    return (
      (c.ctrl ? '⌃' : '') + (c.alt ? '⌥' : '') + (c.shift ? '⇧' : '') + (c.meta ? '⌘' : '') + key
    );
  }
  const parts: string[] = [];
  if (c.ctrl) parts.push('Ctrl');
  if (c.alt) parts.push('Alt');
  if (c.shift) parts.push('Shift');
  if (c.meta) parts.push('Win');
  parts.push(key);
  return parts.join('+');
}

const shellKeys: ReadonlySet<string> = new Set([
  'BracketLeft',
  'BracketRight',
  'Backslash',
  'Space',
]);

/** Ctrl alone with a letter, [, ], \ or Space: keys the shell or the program in the pane expects. */
export function isShellSensitive(text: string): boolean {
  const c = parseShortcut(text);
  if (!c || !c.ctrl || c.alt || c.shift || c.meta) return false;
  return /^[A-Z]$/.test(c.key) || shellKeys.has(c.key);
}
