import { describe, expect, test, vi } from 'vitest';
import {
  createPointerTracker,
  OverlayManager,
  SoundPlayer,
  TileSounds,
  type OverlayPointer,
  type SoundContext,
  type SoundOutput,
} from '../../../../src/features/tiles';

const png = 'data:image/png;base64,iVBORw0KGgo=';
const item = (over: Record<string, unknown> = {}) => ({ id: 'a', image: png, ...over });
const items = (n: number) => Array.from({ length: n }, (_, i) => item({ id: `i${i}` }));

function manager(start = 0) {
  let now = start;
  const record = vi.fn();
  const notify = vi.fn();
  const m = new OverlayManager(record, notify, false, () => now);
  return { m, record, notify, tick: (ms: number) => (now += ms) };
}

const refusal = (fn: () => unknown) => {
  try {
    fn();
  } catch (error) {
    return `${(error as Error).name}: ${(error as Error).message}`;
  }
  return null;
};

describe('overlay scenes', () => {
  test.each([
    ['8 items', { items: items(8) }, null],
    ['9 items', { items: items(9) }, 'TypeError: a scene may have at most 8 items'],
    ['no items list', { items: 'x' }, 'TypeError: a scene needs an items list'],
    ['an array item', { items: [[]] }, 'TypeError: an item must be an object'],
    ['a shared id', { items: [item(), item()] }, 'TypeError: two items share the id "a"'],
    ['an id of 32', { items: [item({ id: 'x'.repeat(32) })] }, null],
    [
      'an id of 33',
      { items: [item({ id: 'x'.repeat(33) })] },
      'TypeError: an item needs an id of 1–32 letters, digits, - or _',
    ],
    [
      'a sheet of the wrong kind',
      { items: [item({ sheet: 3 })] },
      'TypeError: item "a": a sheet needs frames and fps',
    ],
    [
      'images of 1,000,000 characters',
      { items: [item({ image: png + 'A'.repeat(1_000_000 - png.length) })] },
      null,
    ],
    [
      'images of 1,000,001 characters',
      {
        items: [
          item({ image: png + 'A'.repeat(500_000 - png.length) }),
          item({ id: 'b', image: png + 'B'.repeat(500_001 - png.length) }),
        ],
      },
      "TypeError: a scene's images may total at most 1,000,000 characters",
    ],
    [
      'one image used twice counts once',
      {
        items: [
          item({ image: png + 'A'.repeat(600_000) }),
          item({ id: 'b', image: png + 'A'.repeat(600_000) }),
        ],
      },
      null,
    ],
  ])('%s', (_name, scene, error) => {
    const { m } = manager();
    expect(refusal(() => m.show('t', scene))).toBe(error);
    expect(Object.hasOwn(m.store.getState().scenes, 't')).toBe(error === null);
  });

  const imageKinds = [
    ['data:image/png;base64,AA==', true],
    ['data:image/gif,GIF89a', true],
    ['DATA:IMAGE/WEBP;base64,AA==', true],
    ['data:image/jpeg;base64,AA==', true],
    ['data:image/svg+xml;charset=utf-8,<svg/>', true],
    ['data:image/bmp;base64,AA==', false],
    ['data:text/html,<b>', false],
    ['https://example.com/a.png', false],
    ['data:image/png;base64AA', false],
  ] as const;
  test.each(imageKinds)('image %s accepted: %s', (image, ok) => {
    const { m } = manager();
    expect(refusal(() => m.show('t', { items: [item({ image })] }))).toBe(
      ok
        ? null
        : 'TypeError: item "a" needs an image as a data:image/… URL (png, gif, webp, jpeg or svg)',
    );
  });

  test('fields are clamped or defaulted, never refused', () => {
    const { m } = manager();
    m.show('t', {
      items: [
        item({
          w: 300,
          h: 0,
          x: -1000,
          y: Infinity,
          sheet: { frames: 99.6, fps: 0 },
          anim: 'wobble',
          moveMs: 20_000.4,
          bubble: '  hello \n\t world ' + 'x'.repeat(100),
          cursor: 'text',
          opacity: 2,
        }),
        item({ id: 'b' }),
      ],
    });
    const [a, b] = m.store.getState().scenes.t.items;
    expect(a).toMatchObject({
      w: 256,
      h: 1,
      x: -256,
      y: 0,
      sheet: { frames: 64, fps: 1 },
      anim: 'none',
      moveMs: 20_000,
      cursor: 'pointer',
      opacity: 1,
    });
    expect(a.bubble).toBe(('hello world ' + 'x'.repeat(100)).slice(0, 80));
    expect(b).toMatchObject({ x: 0, y: 0, w: 48, h: 48, flip: false, sheet: null, hit: false });
    expect(b.bubble).toBeNull();
  });

  test('an update by id changes only what it gives; removing and re-adding needs an image', () => {
    const { m } = manager();
    m.show('t', { items: [item({ w: 30, hit: true, label: 'Cat' })] });
    m.update('t', { items: [{ id: 'a', x: 5, y: 7 }] });
    expect(m.store.getState().scenes.t.items[0]).toMatchObject({
      x: 5,
      y: 7,
      w: 30,
      hit: true,
      label: 'Cat',
      image: png,
    });
    expect(refusal(() => m.update('t', { remove: ['a'], items: [{ id: 'a', x: 1 }] }))).toBe(
      'TypeError: item "a" needs an image as a data:image/… URL (png, gif, webp, jpeg or svg)',
    );
    expect(m.store.getState().scenes.t.items[0].x).toBe(5);
    m.update('t', { remove: ['a'], items: [item({ id: 'b' })] });
    expect(m.store.getState().scenes.t.items.map((i) => i.id)).toEqual(['b']);
  });

  test.each([
    ['before any show', null, {}, 'TypeError: show the overlay before updating it'],
    ['not an object', { items: [] }, 5, 'TypeError: an update must be an object'],
    [
      'items not a list',
      { items: [] },
      { items: {} },
      "TypeError: an update's items must be a list",
    ],
    [
      'a ninth item',
      { items: items(8) },
      { items: [item({ id: 'z' })] },
      'TypeError: a scene may have at most 8 items',
    ],
  ])('an update %s is refused', (_name, first, changes, error) => {
    const { m } = manager();
    if (first) m.show('t', first);
    expect(refusal(() => m.update('t', changes))).toBe(error);
  });

  test('the 61st change within a second is refused, counted invalid scenes included', () => {
    const { m, tick } = manager(10_000);
    m.show('t', { items: [] });
    for (let i = 0; i < 58; i++) m.update('t', {});
    expect(refusal(() => m.show('t', { items: 'bad' }))).toBe(
      'TypeError: a scene needs an items list',
    );
    expect(refusal(() => m.update('t', {}))).toBe('RateLimitError: too many overlay updates');
    expect(refusal(() => m.show('other', { items: [] }))).toBeNull();
    tick(1000);
    expect(refusal(() => m.update('t', {}))).toBeNull();
  });

  test('audits the first show and the hide; clear is silent; drawn follows hiding and blocking', () => {
    const { m, record, notify } = manager();
    expect(m.show('t', { items: [item()] })).toBe(true);
    m.show('t', { items: [item()] });
    m.show('u', { items: [item()] });
    expect(record.mock.calls.map((c) => c[0])).toEqual([
      { action: 'ui.tile.overlay', details: { tile: 't', on: true } },
      { action: 'ui.tile.overlay', details: { tile: 'u', on: true } },
    ]);
    record.mockClear();

    m.hideTile('t');
    expect(m.show('t', { items: [item()] })).toBe(false);
    expect(m.isDrawn('u')).toBe(true);
    m.setHidden(true);
    expect(m.update('u', {})).toBe(false);
    m.setHidden(false);
    expect(m.isDrawn('t')).toBe(true);
    expect(record.mock.calls.map((c) => c[0])).toEqual([
      { action: 'ui.overlays.hidden', details: { tile: 't', hidden: true } },
      { action: 'ui.overlays.hidden', details: { hidden: true } },
      { action: 'ui.overlays.hidden', details: { hidden: false } },
    ]);
    expect(notify.mock.calls).toEqual([
      ['t', 'overlay.hidden', { by: 'user' }],
      ['t', 'overlay.hidden', { by: 'user' }],
      ['u', 'overlay.hidden', { by: 'user' }],
    ]);
    record.mockClear();

    m.clear('t');
    m.hide('u');
    m.hide('u');
    expect(record.mock.calls.map((c) => c[0])).toEqual([
      { action: 'ui.tile.overlay', details: { tile: 'u', on: false } },
    ]);
    expect(m.store.getState().scenes).toEqual({});
  });

  test('a layout goes to each drawn tile only when it or the drawn tiles changed', () => {
    const { m, notify } = manager();
    m.show('t', { items: [] });
    const layout = {
      content: { w: 800, h: 600 },
      panes: [
        { id: m.paneName('pane-x'), x: 0, y: 0, w: 800, h: 600, focused: true, composer: null },
      ],
    };
    m.setLayout(layout);
    m.setLayout(structuredClone(layout));
    m.show('u', { items: [] });
    m.setLayout(layout);
    expect(notify.mock.calls.map((c) => c.slice(0, 2))).toEqual([
      ['t', 'overlay.layout'],
      ['t', 'overlay.layout'],
      ['u', 'overlay.layout'],
    ]);
    expect(notify.mock.calls[0][2]).toEqual(layout);
    expect(notify.mock.calls[0][2]).not.toBe(layout);
    expect([m.paneName('pane-y'), m.paneName('pane-x')]).toEqual(['p2', 'p1']);
  });
});

describe('overlay pointer', () => {
  function track() {
    let now = 0;
    const sent: OverlayPointer[] = [];
    const t = createPointerTracker(
      'cat',
      (e) => sent.push(e),
      () => now,
    );
    return { t, sent, at: (ms: number) => (now = ms) };
  }

  test('a move under 4 px is still a click; 4 px starts a drag from the press position', () => {
    const a = track();
    a.t.down(10, 10);
    a.t.move(12.5, 12.5);
    a.t.up(13, 10.4);
    expect(a.sent).toEqual([{ item: 'cat', type: 'click', x: 13, y: 10 }]);

    const b = track();
    b.t.down(10, 10);
    b.t.move(14, 10);
    b.t.up(20, 10);
    expect(b.sent.map((e) => [e.type, e.x])).toEqual([
      ['dragstart', 10],
      ['drop', 20],
    ]);
  });

  test('drags are sent at most once every 33 ms', () => {
    const { t, sent, at } = track();
    t.down(0, 0);
    at(0);
    t.move(10, 0);
    for (const [ms, x] of [
      [20, 11],
      [33, 12],
      [50, 13],
      [66, 14],
    ]) {
      at(ms);
      t.move(x, 0);
    }
    expect(sent.map((e) => [e.type, e.x])).toEqual([
      ['dragstart', 0],
      ['drag', 12],
      ['drag', 14],
    ]);
  });
});

const wav = 'data:audio/wav;base64,UklGRg==';

function sounds(muted = false) {
  let now = 100_000;
  const record = vi.fn();
  const player: SoundOutput = { play: vi.fn(), stop: vi.fn(), stopAll: vi.fn() };
  const s = new TileSounds(record, muted, () => now);
  s.setPlayer(player);
  return { s, record, player, tick: (ms: number) => (now += ms) };
}

describe('tile sounds', () => {
  test.each([
    [wav, null],
    ['data:audio/x-wav;base64,AA==', null],
    ['data:audio/mpeg;base64,AA==', null],
    ['data:audio/ogg;base64,AA==', null],
    ['data:audio/webm;base64,AA==', null],
    ['data:audio/flac;base64,AA==', 'kind'],
    ['data:audio/wav,RIFF', 'kind'],
    ['data:audio/wav;base64,AA===', 'kind'],
    ['data:audio/wav;base64,A A', 'kind'],
    [{ src: wav, volume: 1 }, null],
    [{ src: wav, volume: 1.01 }, 'volume'],
    [{ src: wav, volume: -0.01 }, 'volume'],
    [{ src: wav, volume: NaN }, 'volume'],
    [{ src: 'data:audio/wav;base64,' + 'A'.repeat(400_000 - 22) }, null],
    [{ src: 'data:audio/wav;base64,' + 'A'.repeat(400_001 - 22) }, 'size'],
    [[wav], 'shape'],
    [null, 'shape'],
  ])('clip %#', (clip, error) => {
    const messages: Record<string, string> = {
      kind: 'TypeError: a sound must be base64 WAV, MP3, Ogg or WebM audio (data:audio/…;base64,…)',
      volume: "TypeError: a sound's volume must be a number from 0 to 1",
      size: "TypeError: a sound's src must be a data URL of at most 400,000 characters",
      shape: 'TypeError: a sound must be a data URL or { src, volume }',
    };
    const { s, player } = sounds();
    expect(refusal(() => s.play('t', clip))).toBe(error ? messages[error] : null);
    expect(player.play).toHaveBeenCalledTimes(error ? 0 : 1);
  });

  test('two a second, thirty a minute; refused clips do not count, silent ones do', () => {
    const { s, tick } = sounds();
    expect(refusal(() => s.play('t', 'bad'))).not.toBeNull();
    expect(s.play('t', { src: wav, volume: 0 })).toBe(false);
    expect(s.play('t', wav)).toBe(true);
    expect(refusal(() => s.play('t', wav))).toBe('RateLimitError: too many sounds');
    expect(refusal(() => s.play('u', wav))).toBeNull();
    for (let i = 2; i < 30; i++) {
      tick(i % 2 === 0 ? 1000 : 0);
      expect(refusal(() => s.play('t', wav))).toBeNull();
    }
    tick(1000);
    expect(refusal(() => s.play('t', wav))).toBe('RateLimitError: too many sounds');
    tick(60_000);
    expect(refusal(() => s.play('t', wav))).toBeNull();
  });

  test('muted or without a player nothing plays; the first sound per tile is audited once', () => {
    const { s, record, player, tick } = sounds();
    s.play('t', wav);
    tick(2000);
    s.play('t', wav);
    s.setMuted(true);
    expect(player.stopAll).toHaveBeenCalled();
    tick(2000);
    expect(s.play('u', wav)).toBe(false);
    s.setMuted(false);
    s.setPlayer(null);
    tick(2000);
    expect(s.play('u', wav)).toBe(false);
    expect(player.play).toHaveBeenCalledTimes(2);
    expect(record.mock.calls.map((c) => c[0])).toEqual([
      { action: 'ui.tile.sound', details: { tile: 't' } },
    ]);
  });

  test('stopping a tile forgets its rate data', () => {
    const { s, player } = sounds();
    s.play('t', wav);
    s.play('t', wav);
    s.stop('t');
    expect(player.stop).toHaveBeenCalledWith('t');
    expect(refusal(() => s.play('t', wav))).toBeNull();
  });
});

/** A Web Audio stand-in that records the sources it started and stopped. */
function fakeAudio(decodeFails: (bytes: ArrayBuffer) => boolean = () => false) {
  const log: string[] = [];
  const decoded: number[] = [];
  let sources = 0;
  const context: SoundContext = {
    state: 'running',
    resume: vi.fn(async () => {}),
    decodeAudioData: vi.fn(async (bytes: ArrayBuffer) => {
      decoded.push(bytes.byteLength);
      if (decodeFails(bytes)) throw new Error('bad');
      return { length: bytes.byteLength } as unknown as AudioBuffer;
    }),
    createGain: () =>
      ({ gain: { value: 1 }, connect: () => {}, disconnect: () => {} }) as unknown as GainNode,
    createBufferSource: () => {
      const n = sources++;
      return {
        buffer: null,
        connect: () => {},
        disconnect: () => {},
        start: () => log.push(`start ${n}`),
        stop: () => log.push(`stop ${n}`),
        onended: null,
      } as unknown as AudioBufferSourceNode;
    },
    destination: {} as AudioNode,
  };
  return { context, log, decoded };
}

const settle = () => new Promise((r) => setTimeout(r, 0));

describe('sound player', () => {
  test("a tile's second sound stops its first; a clip is decoded once", async () => {
    const audio = fakeAudio();
    const player = new SoundPlayer(() => audio.context, new EventTarget());
    player.play('t', { src: wav, volume: 1 });
    await settle();
    player.play('t', { src: wav, volume: 0.5 });
    await settle();
    expect(audio.log).toEqual(['start 0', 'stop 0', 'start 1']);
    expect(audio.decoded).toHaveLength(1);
  });

  test('keeps 16 decoded clips, drops the oldest, and never caches a failed decoding', async () => {
    const audio = fakeAudio((bytes) => bytes.byteLength === 1);
    const player = new SoundPlayer(() => audio.context, new EventTarget());
    const clip = (n: number) => `data:audio/wav;base64,${btoa('x'.repeat(n))}`;
    for (let n = 2; n <= 18; n++) {
      player.play('t', { src: clip(n), volume: 1 });
      await settle();
    }
    player.play('t', { src: clip(18), volume: 1 });
    await settle();
    player.play('t', { src: clip(2), volume: 1 });
    await settle();
    player.play('t', { src: clip(1), volume: 1 });
    await settle();
    player.play('t', { src: clip(1), volume: 1 });
    await settle();
    expect(audio.decoded).toEqual([...Array.from({ length: 17 }, (_, i) => i + 2), 2, 1, 1]);
  });

  test('asks the context to resume on presses until disposed', async () => {
    const audio = fakeAudio();
    const events = new EventTarget();
    const player = new SoundPlayer(() => audio.context, events);
    player.play('t', { src: wav, volume: 1 });
    await settle();
    events.dispatchEvent(new Event('keydown'));
    player.dispose();
    events.dispatchEvent(new Event('pointerdown'));
    expect(audio.context.resume).toHaveBeenCalledTimes(1);
  });
});
