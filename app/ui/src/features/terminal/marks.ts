// The shell-integration marks the terminal's own parser hands to the block mirror: OSC 133 and
// the OSC 633 dialect, reduced to the five events the mirror follows.

export type Mark =
  | { kind: 'promptStart' }
  | { kind: 'commandStart' }
  | { kind: 'commandLine'; command: string }
  | { kind: 'commandExecuted' }
  | { kind: 'commandFinished'; exitCode: number | null };

// A status with Unicode white space around it, as the core trims it (JavaScript's \s and trim()
// take U+FEFF too).
const status =
  /^[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]*([+-]?[0-9]+)[\t-\r \u0085\u00a0\u1680\u2000-\u200a\u2028\u2029\u202f\u205f\u3000]*$/;

/**
 * The exit status of a D mark: the first ";"-separated field after "D;", with white space
 * around it, as a signed 32-bit decimal; null when it is missing, not a number or out of range,
 * which is how the core stores the block.
 */
function exitCodeOf(rest: string | undefined): number | null {
  const field = rest?.split(';')[0];
  const digits = field === undefined ? null : status.exec(field)?.[1];
  if (!digits) return null;
  const n = Number(digits);
  if (n < -2147483648 || n > 2147483647) return null;
  return n === 0 ? 0 : n; // "-0" is 0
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
