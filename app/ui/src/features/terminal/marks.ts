// The shell-integration marks the terminal's own parser hands to the block mirror: OSC 133 and
// the OSC 633 dialect, reduced to the five events the mirror follows.

export type Mark =
  | { kind: 'promptStart' }
  | { kind: 'commandStart' }
  | { kind: 'commandLine'; command: string }
  | { kind: 'commandExecuted' }
  | { kind: 'commandFinished'; exitCode: number | null };

const integer = /^\s*[+-]?\d+\s*$/;

/** The exit code of a D mark's text after ";", or null when it is not an integer. */
function exitCodeOf(rest: string | undefined): number | null {
  if (rest === undefined || !integer.test(rest)) return null;
  const n = Number(rest.trim());
  return Number.isSafeInteger(n) ? n : null;
}

/**
 * A 633 E command line: "\\" gives a backslash, "\xHH" that byte, every other character its UTF-8
 * bytes; the bytes are then read as UTF-8, so an escaped multi-byte character comes back whole.
 */
export function unescapeCommandLine(text: string): string {
  const bytes: number[] = [];
  const encoder = new TextEncoder();
  for (let i = 0; i < text.length;) {
    if (text[i] === '\\' && text[i + 1] === '\\') {
      bytes.push(0x5c);
      i += 2;
    } else if (
      text[i] === '\\' &&
      text[i + 1] === 'x' &&
      /^[0-9a-fA-F]{2}$/.test(text.slice(i + 2, i + 4))
    ) {
      bytes.push(parseInt(text.slice(i + 2, i + 4), 16));
      i += 4;
    } else {
      const c = String.fromCodePoint(text.codePointAt(i)!);
      bytes.push(...encoder.encode(c));
      i += c.length;
    }
  }
  return new TextDecoder().decode(new Uint8Array(bytes));
}

/** The mark of an OSC 133 or 633 payload, or null for payloads the mirror does not follow. */
export function parseMark(ident: 133 | 633, payload: string): Mark | null {
  const at = payload.indexOf(';');
  const head = at < 0 ? payload : payload.slice(0, at);
  const rest = at < 0 ? undefined : payload.slice(at + 1);
  switch (head) {
    case 'A':
      return { kind: 'promptStart' };
    case 'B':
      return { kind: 'commandStart' };
    case 'C':
      return { kind: 'commandExecuted' };
    case 'D':
      return { kind: 'commandFinished', exitCode: exitCodeOf(rest) };
    case 'E':
      if (ident !== 633) return null;
      return { kind: 'commandLine', command: unescapeCommandLine((rest ?? '').split(';')[0]) };
    default:
      return null;
  }
}
