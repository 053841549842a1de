// @vitest-environment node
import headless from '@xterm/headless';
import { SerializeAddon } from '@xterm/addon-serialize';
import { Unicode11Addon } from '@xterm/addon-unicode11';
import { describe, expect, test } from 'vitest';
import { OutputSkip } from '../../../../src/features/terminal/outputSkip';

const { Terminal } = headless;
type Headless = InstanceType<typeof Terminal>;

const encoder = new TextEncoder();

function terminal(cols: number, rows: number, scrollback: number) {
  const term = new Terminal({ cols, rows, scrollback, allowProposedApi: true });
  const serialize = new SerializeAddon();
  // The add-ons are typed against the browser terminal; the headless one has the same surface.
  term.loadAddon(serialize as never);
  term.loadAddon(new Unicode11Addon() as never);
  term.unicode.activeVersion = '11';
  return { term, serialize };
}

function write(term: Headless, data: Uint8Array): Promise<void> {
  return new Promise((resolve) => term.write(data, resolve));
}

/** Everything a later byte or a reader could tell apart. */
function snapshot({ term, serialize }: ReturnType<typeof terminal>) {
  const buffer = term.buffer.active;
  const wrapped: number[] = [];
  for (let y = 0; y < buffer.length; y++) if (buffer.getLine(y)?.isWrapped) wrapped.push(y);
  // The current attributes and link show on a cell written after the output, and on the blank
  // line a scroll fills with them.
  const core = (term as unknown as { _core: CoreInternals })._core;
  const urlId = core._inputHandler._curAttrData.extended.urlId;
  return {
    screen: serialize.serialize({ scrollback: scrollbackOf(term) }),
    wrapped,
    type: buffer.type,
    cursor: [buffer.cursorX, buffer.cursorY, buffer.baseY, buffer.viewportY, buffer.length],
    link: urlId ? core._oscLinkService.getLinkData(urlId)?.uri : undefined,
  };
}

interface CoreInternals {
  _inputHandler: { _curAttrData: { extended: { urlId: number } } };
  _oscLinkService: { getLinkData(id: number): { uri: string } | undefined };
}

function scrollbackOf(term: Headless): number {
  return term.options.scrollback ?? 0;
}

/** A small seeded generator, so a failing stream can be made again from its seed. */
function random(seed: number) {
  let s = seed >>> 0 || 1;
  const next = () => {
    s ^= s << 13;
    s >>>= 0;
    s ^= s >>> 17;
    s ^= s << 5;
    s >>>= 0;
    return s / 0x1_0000_0000;
  };
  const int = (n: number) => Math.floor(next() * n);
  const pick = <T>(items: readonly T[]): T => items[int(items.length)];
  return { next, int, pick };
}

const words = [
  'alpha',
  'β-test',
  '漢字',
  'ｗｉｄｅ',
  'e\u0301',
  'a\u0308\u0301',
  '😀',
  '🇩🇪',
  'x',
  '\t',
];
const sgr = [
  '\x1b[m',
  '\x1b[0m',
  '\x1b[1;31m',
  '\x1b[38;5;208m',
  '\x1b[48;2;10;20;30m',
  '\x1b[4:3m',
  '\x1b[58;5;9m',
  '\x1b[7m',
  '\x1b[0;42m',
  '\x1b[22;39m',
];
const links = [
  '\x1b]8;;https://example.com/a\x07',
  '\x1b]8;id=7;https://e.x/b\x1b\\',
  '\x1b]8;;\x07',
];
/** Output the skip must leave alone, each of them now and then in a stream. */
const others = [
  '\x1b[K',
  '\x1b[2A',
  '\x1b[5G',
  '\x1b]133;A\x07',
  '\x1b]0;title\x07',
  '\x1b[?1049h alternate \x1b[?1049l',
  '\x1b[?1049h\x1b[2;4r\r\n\r\n\r\n\x1b[?1049l',
  '\x1b[3;5r\n\n\n\n\n\n\x1b[r',
  '\x1b[?6h\x1b[2;3r\x1b[Hx\x1b[?6l\x1b[r',
  '\x1b[?7l' + 'no wrap '.repeat(12) + '\x1b[?7h',
  '\x1b[4h insert \x1b[4l',
  '\x1bP1$r\x1b\\',
  '\u009b2A',
  '\x1b7\x1b[1;1Hsaved\x1b8',
  '\x1b[s\x1b[u',
  '\x1bc',
  '\x1b[H',
  '\x1b[3A',
];

function stream(seed: number, cols: number) {
  const r = random(seed);
  const out: string[] = [];
  const lines = 200 + r.int(1500);
  // Some streams are broken up often, others hardly at all.
  const breaks = seed % 2 ? 0.03 : 0.002;
  for (let n = 0; n < lines; n++) {
    const kind = r.next();
    if (kind < breaks) out.push(r.pick(others));
    if (kind < 0.1) {
      // A progress line drawn again in place.
      for (let p = 0; p < 1 + r.int(5); p++) out.push(`\r${'#'.repeat(r.int(cols * 2))} ${p}%`);
    }
    let line = '';
    const length = r.int(cols * 3);
    while (line.length < length) {
      const x = r.next();
      if (x < 0.08) line += r.pick(sgr);
      else if (x < 0.1) line += r.pick(links);
      else line += r.pick(words) + (r.next() < 0.3 ? ' ' : '');
    }
    out.push(line);
    const end = r.next();
    out.push(end < 0.85 ? '\r\n' : end < 0.95 ? '\n' : '\n\r');
  }
  return encoder.encode(out.join(''));
}

/** The stream cut at random byte offsets, which may fall inside characters and sequences. */
function split(data: Uint8Array, seed: number): Uint8Array[] {
  const r = random(seed * 7 + 1);
  const pieces: Uint8Array[] = [];
  for (let at = 0; at < data.length;) {
    const length = 1 + r.int(r.next() < 0.2 ? 16 : 8192);
    pieces.push(data.subarray(at, at + length));
    at += length;
  }
  return pieces;
}

const sizes = [
  { cols: 20, rows: 5, scrollback: 0 },
  { cols: 13, rows: 3, scrollback: 40 },
  { cols: 40, rows: 8, scrollback: 10 },
  { cols: 80, rows: 24, scrollback: 100 },
];

/** Feeds `pieces` to a terminal whole and, a few at a time, to one through the skip. */
async function feedBoth(
  pieces: Uint8Array[],
  cols: number,
  rows: number,
  scrollback: number,
  seed = 1,
) {
  const whole = terminal(cols, rows, scrollback);
  const skipped = terminal(cols, rows, scrollback);
  const skip = new OutputSkip();
  const r = random(seed + 99);
  let count = 0;
  for (const piece of pieces) await write(whole.term, piece);
  for (let at = 0; at < pieces.length;) {
    const n = 1 + r.int(12);
    const plan = skip.plan(pieces.slice(at, at + n), rows, scrollback);
    for (const p of plan.pieces) await write(skipped.term, p);
    count += plan.skipped;
    at += n;
  }
  return { whole, skipped, count };
}

describe('OutputSkip', () => {
  test.each(sizes)(
    'a terminal fed through it ends as one fed everything ($cols x $rows, $scrollback scrollback)',
    async ({ cols, rows, scrollback }) => {
      let skippedInAll = 0;
      for (let seed = 1; seed <= 12; seed++) {
        const data = stream(seed * 1000 + cols, cols);
        const { whole, skipped, count } = await feedBoth(
          split(data, seed),
          cols,
          rows,
          scrollback,
          seed,
        );
        skippedInAll += count;
        expect(snapshot(skipped), `seed ${seed}`).toEqual(snapshot(whole));
        // What follows the skipped output lands the same way too.
        const probe = encoder.encode('Z\x1b[Kz\r\n\x1b[2Sq');
        await write(whole.term, probe);
        await write(skipped.term, probe);
        expect(snapshot(skipped), `seed ${seed}, then more`).toEqual(snapshot(whole));
        whole.term.dispose();
        skipped.term.dispose();
      }
      expect(skippedInAll).toBeGreaterThan(0);
    },
  );

  test.each([0, 3, 5, 6, 9])(
    'a run that begins above the bottom row, over old lines, with %i line feeds to spare',
    async (spare) => {
      const [cols, rows, scrollback] = [20, 6, 4];
      const full = 'old old old old\r\n'.repeat(rows * 2);
      const run = Array.from({ length: rows + scrollback + spare }, (_, n) => `new ${n}\r\n`);
      const data = encoder.encode(full + '\x1b[2;1H' + run.join(''));
      const { whole, skipped, count } = await feedBoth([data], cols, rows, scrollback);
      expect(snapshot(skipped)).toEqual(snapshot(whole));
      expect(count > 0).toBe(spare >= rows);
    },
  );

  const lines = 'a line of text\r\n'.repeat(60);
  test.each([
    ['plain lines', '', true],
    ['the alternate screen', '\x1b[?1049h', false],
    ['scroll margins', '\x1b[2;4r', false],
    ['margins set back to the whole screen', '\x1b[2;4r\x1b[r', true],
    ['origin mode', '\x1b[?6h', false],
    ['after a full reset', '\x1b[?1049h\x1b[2;4r\x1bc', true],
    ['inside an unfinished title', '\x1b]0;', false],
    ['after malformed UTF-8', '\xff', false],
    ['after malformed UTF-8 and an escape', '\xff\x1b[K', true],
  ])('skips %s: %s', (_name, before, skips) => {
    const skip = new OutputSkip();
    const head = Uint8Array.from(before, (c) => c.charCodeAt(0));
    const plan = skip.plan([head, encoder.encode(lines)], 5, 10);
    expect(plan.skipped > 0).toBe(skips);
  });

  test('never skips a prompt mark, and keeps rows plus scrollback lines after the cut', () => {
    const marked = lines + '\x1b]133;A\x07' + lines;
    const plan = new OutputSkip().plan([encoder.encode(marked)], 5, 10);
    const kept = new TextDecoder().decode(
      Uint8Array.from(plan.pieces.flatMap((p) => Array.from(p))),
    );
    expect(kept).toContain('\x1b]133;A\x07');
    // Each half loses all but its last 15 lines; the cut stands in with the cursor at the bottom.
    expect(kept.split('\x1b[9999;1H')).toHaveLength(3);
    expect(kept.split('\n')).toHaveLength(2 * 15 + 1);
    expect(plan.skipped).toBe(2 * 45 * 'a line of text\r\n'.length);
  });
});
