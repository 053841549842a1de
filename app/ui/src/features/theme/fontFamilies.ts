// The font tokens' family lists, read from the token style sheet's text. Shared by the page and
// the build, which hands the window shell the families it should look for.

/** The tokens that hold font family lists. */
export const fontTokenNames = ['--qv-font-ui', '--qv-font-mono'] as const;

export interface FontFamily {
  name: string;
  /** A CSS generic family (sans-serif, system-ui, ...), written as a keyword. */
  generic: boolean;
}

const genericFamilies = new Set([
  'serif',
  'sans-serif',
  'monospace',
  'cursive',
  'fantasy',
  'system-ui',
  'ui-serif',
  'ui-sans-serif',
  'ui-monospace',
  'ui-rounded',
  'math',
  'emoji',
  'fangsong',
]);

/**
 * Generic families the engine looks up by name like any named family: it draws system-ui only
 * with a font fontconfig binds to that name strongly, and without a system UI font (Cantarell,
 * Segoe UI, ...) installed it binds only weakly, to the default font, so the engine skips it
 * after a look-up for every size and weight, as it does a missing family. The other generic
 * families it takes from whatever fontconfig matches: they are always there.
 */
const lookedUpGenerics = new Set(['system-ui']);

/** Whether the engine draws `family` only when it is installed. */
function isLookedUp(family: FontFamily): boolean {
  return !family.generic || lookedUpGenerics.has(family.name.toLowerCase());
}

/** Splits a CSS font-family list: quoted names as written, bare names with their spaces joined. */
export function parseFamilies(value: string): FontFamily[] {
  const out: FontFamily[] = [];
  let at = 0;
  while (at < value.length) {
    while (at < value.length && /[\s,]/.test(value[at]!)) at++;
    if (at >= value.length) break;
    const quote = value[at];
    if (quote === '"' || quote === "'") {
      let name = '';
      at++;
      while (at < value.length && value[at] !== quote) {
        if (value[at] === '\\' && at + 1 < value.length) at++;
        name += value[at];
        at++;
      }
      at++;
      out.push({ name, generic: false });
      continue;
    }
    const end = value.indexOf(',', at);
    const bare = value
      .slice(at, end < 0 ? value.length : end)
      .trim()
      .split(/\s+/)
      .join(' ');
    at = end < 0 ? value.length : end;
    out.push({ name: bare, generic: genericFamilies.has(bare.toLowerCase()) });
  }
  return out;
}

/** The list as a CSS value: named families quoted, generic ones as keywords. */
export function formatFamilies(families: readonly FontFamily[]): string {
  return families
    .map((f) => (f.generic ? f.name : `"${f.name.replace(/["\\]/g, '\\$&')}"`))
    .join(', ');
}

/** Each font token's families as the style sheet `css` declares them. */
export function declaredFontTokens(css: string): Record<string, FontFamily[]> {
  const out: Record<string, FontFamily[]> = {};
  for (const token of fontTokenNames) {
    const declared = new RegExp(`${token}\\s*:([^;]*);`).exec(css);
    if (declared) out[token] = parseFamilies(declared[1]!);
  }
  return out;
}

/**
 * The families of all font tokens the engine looks up (see `isLookedUp`), each once, in the
 * order they appear: the ones the window shell checks.
 */
export function lookedUpFamilies(css: string): string[] {
  const names = Object.values(declaredFontTokens(css))
    .flat()
    .filter(isLookedUp)
    .map((f) => f.name);
  return [...new Set(names)];
}

/**
 * Each font token's value with only the families the system has: the engine skips a missing
 * family anyway, so what is drawn stays the same, but every missing one costs it a font look-up
 * for each size and weight on the page.
 */
export function installedFontTokens(
  css: string,
  installed: readonly string[],
): Record<string, string> {
  const have = new Set(installed);
  const out: Record<string, string> = {};
  for (const [token, families] of Object.entries(declaredFontTokens(css))) {
    const kept = families.filter((f) => !isLookedUp(f) || have.has(f.name));
    if (kept.length > 0) out[token] = formatFamilies(kept);
  }
  return out;
}
