import type { PaneLaunch } from '../workspace';

// A restored pane without a live session shows the output it had, then a dim divider with the
// time of the save. Saving that pane again and restoring it once more would stack one divider per
// restore; cleaning the saved text first keeps exactly one.

const sgr = '\\x1b\\[[0-9;:]*m';
const anySgr = new RegExp(sgr, 'g');
const free = '[^\\u2068\\u2069\\r\\n]*';
const divider = new RegExp(`^((?:${sgr})*)── ${free}\\u2068${free}\\u2069${free} ──(.*)$`);

const bare = (line: string) => line.replace(anySgr, '').replace(/\s+$/, '');
const colours = (line: string) => line.match(anySgr)?.join('') ?? '';

/** The saved text without its old dividers, and how many were dropped. */
export function cleanScrollback(text: string): { text: string; dropped: number } {
  const lines = text.split('\r\n');
  const kept: string[] = [];
  let carry = '';
  let dropped = 0;
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    const m = divider.exec(line);
    if (!m) {
      kept.push(carry + line);
      carry = '';
      continue;
    }
    dropped += 1;
    const after = bare(m[2]);
    if (after !== '') {
      kept.push(carry + m[1] + after);
      carry = '';
      continue;
    }
    carry += colours(line);
    const last = kept[kept.length - 1];
    const next = lines[i + 1];
    if (
      last !== undefined &&
      next !== undefined &&
      bare(last) !== '' &&
      bare(last) === bare(next)
    ) {
      kept.pop();
      carry = colours(last) + carry;
    }
  }
  if (carry !== '') {
    if (kept.length > 0) kept[kept.length - 1] += carry;
    else kept.push(carry);
  }
  return { text: kept.join('\r\n'), dropped };
}

/** The dim divider after replayed output; `label` is the localised text with the save time. */
export function dividerText(label: string): string {
  return `\r\n\x1b[2m── ${label} ──\x1b[0m\r\n`;
}

const plainShells = new Set([
  'sh',
  'bash',
  'zsh',
  'fish',
  'dash',
  'ksh',
  'mksh',
  'tcsh',
  'csh',
  'nu',
  'elvish',
  'xonsh',
  'pwsh',
  'powershell',
  'cmd',
]);
const plainArgs = new Set([
  '-l',
  '-i',
  '-il',
  '-li',
  '--login',
  '--interactive',
  '-NoLogo',
  '-nologo',
]);

/** A launch that starts a shell and nothing else, so restarting it after a restore is harmless. */
export function isPlainShell(launch: PaneLaunch): boolean {
  if (!launch.shell) return true;
  const name = launch.shell
    .split(/[/\\]/)
    .pop()!
    .replace(/\.exe$/i, '')
    .toLowerCase();
  if (!plainShells.has(name)) return false;
  return (launch.args ?? []).every((a) => plainArgs.has(a));
}
