// Turns a tile's main.js into the text its worker runs: the runtime, started on the worker global
// before any of the tile's code, then the tile's code in a strict function scope whose last line
// hands its one default export to the runtime.
import runtimeText from './tileRuntime.js?raw';

/** The longest main.js taken, in UTF-16 code units; the local folder reader's byte limit. */
export const maxTileCode = 2_097_152;

export type PackagedScript = { ok: true; source: string } | { ok: false; error: string };

const defaultStatement = /^export\s+default\s+/;
const staticImport = /^\s*import(?:\s|\{|\*|["'`])/;
// "export" with anything but "default" after it; the export-list form never reaches this check.
const otherExport = /^\s*export(?:\s+(?!default\b)|\s*[{*])/;

/**
 * The name in a line `export { name as default }` (a comma and a semicolon allowed), else null.
 * Read token by token: patterns with white space on both sides of an optional mark backtrack
 * quadratically on a long run of spaces, and a tile's line may be two megabytes long.
 */
export function defaultListName(line: string): string | null {
  let at = 0;
  const take = (token: RegExp): string | null => {
    token.lastIndex = at;
    const found = token.exec(line);
    if (!found) return null;
    at = token.lastIndex;
    return found[0];
  };
  const ok = (token: RegExp) => take(token) !== null;
  if (!ok(/export/y) || !ok(/\s*\{\s*/y)) return null;
  const name = take(/[A-Za-z_$][\w$]*/y);
  if (name === null || !ok(/\s+as\s+default/y) || !ok(/\s*/y)) return null;
  ok(/,/y);
  if (!ok(/\s*\}\s*/y)) return null;
  ok(/;/y);
  ok(/\s*/y);
  return at === line.length ? name : null;
}

const notOneDefault = 'main.js must have exactly one `export default` function';
const notSingleFile =
  'main.js must be a single file: bundle imports (npx @quorvane/tile-tools build) and use only `export default`';

/** The worker script for a tile's code, or the reason the code cannot run in a worker. */
export function packageTileScript(code: string): PackagedScript {
  if (code.length > maxTileCode) return { ok: false, error: 'main.js is too large' };
  const lines = code.split('\n');
  let defaults = 0;
  for (const line of lines) {
    if (defaultStatement.test(line) || defaultListName(line) !== null) defaults++;
  }
  if (defaults !== 1) return { ok: false, error: notOneDefault };
  const rewritten = lines.map((line) => {
    if (defaultStatement.test(line))
      return line.replace(defaultStatement, '__tileExports.default = ');
    const listed = defaultListName(line);
    return listed === null ? line : `__tileExports.default = ${listed};`;
  });
  if (rewritten.some((line) => staticImport.test(line) || otherExport.test(line))) {
    return { ok: false, error: notSingleFile };
  }
  const body = rewritten.join('\n');
  const source =
    `${runtimeText.trimEnd()}\n` +
    ';(function (__tileStart) {\n' +
    '"use strict";\n' +
    'const __tileExports = {};\n' +
    `${body}${body.endsWith('\n') ? '' : '\n'}` +
    ';__tileStart(__tileExports.default);\n' +
    '})(tileRuntime(self));\n';
  return { ok: true, source };
}

/** The runtime as the worker gets it, for running it outside a worker. */
export const tileRuntimeSource: string = runtimeText;
