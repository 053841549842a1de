// An in-memory stand-in for the window shell's menu books, behind the page's Transport: it keeps
// resources by id, the menu shown, and the pick channels, and can fail a chosen call.
import type { Channel, Transport } from '../../../../src/bridge/transport';

export interface FakeNode {
  kind: string;
  id?: string;
  text?: string;
  item?: string;
  name?: string;
  enabled?: boolean;
  accelerator?: string;
  channel?: number;
  entries: FakeNode[];
}

// What the page sends; loosely typed on purpose, as the shell reads it.
interface Args {
  rid: number;
  kind: string;
  enabled: boolean;
  options?: Record<string, unknown> & { id?: string; items?: number[] };
  handler?: Channel;
}

// Each stand-in numbers its resources and channels apart, so a late release from an earlier page cannot hit them.
let ridBase = 0;

export function fakeMenuShell(
  options: {
    failOn?: (cmd: string, args: Partial<Args>) => boolean;
    /** A call held until the promise it answers settles. */
    hold?: (cmd: string) => Promise<void> | null;
  } = {},
) {
  const resources = new Map<number, FakeNode>();
  const channels = new Map<number, (message: unknown) => void>();
  const calls: string[] = [];
  let shown: FakeNode | null = null;
  ridBase += 100_000;
  let nextRid = ridBase + 1;
  let nextChannel = ridBase + 1;

  const transport: Transport = {
    async invoke<T>(cmd: string, raw: object = {}): Promise<T> {
      const args = raw as Args;
      calls.push(cmd);
      await (options.hold?.(cmd) ?? Promise.resolve());
      if (options.failOn?.(cmd, args)) throw `${cmd} refused`;
      const get = (rid: number) => {
        const node = resources.get(rid);
        if (!node) throw `resource id ${rid} is invalid`;
        return node;
      };
      switch (cmd) {
        case 'plugin:menu|new': {
          const o = args.options ?? {};
          const node: FakeNode = {
            kind: args.kind,
            ...o,
            channel: (args.handler?.toJSON() as { __qvChannel?: number } | undefined)?.__qvChannel,
            entries: (o.items ?? []).map(get),
          };
          delete (node as { items?: unknown }).items;
          const rid = nextRid++;
          resources.set(rid, node);
          return { rid, id: o.id ?? String(rid) } as T;
        }
        case 'plugin:menu|set_as_app_menu':
          shown = get(args.rid);
          return null as T;
        case 'plugin:menu|set_enabled':
          get(args.rid).enabled = args.enabled;
          return null as T;
        case 'plugin:resources|close':
          resources.delete(args.rid);
          return null as T;
      }
      throw `plugin ${cmd} not allowed`;
    },
    invokeRaw: () => Promise.reject(new Error('not used')),
    channel<T>(onMessage: (message: T) => void): Channel {
      const id = nextChannel++;
      channels.set(id, onMessage as (message: unknown) => void);
      return { id, close: () => channels.delete(id), toJSON: () => ({ __qvChannel: id }) };
    },
    listen: () => Promise.resolve(() => {}),
    acknowledge: () => {},
  };

  /** The shown menu's item with this id, searched through every submenu. */
  function find(id: string, node: FakeNode | null = shown): FakeNode | undefined {
    for (const e of node?.entries ?? []) {
      if (e.id === id && e.kind === 'MenuItem') return e;
      const inner = find(id, e);
      if (inner) return inner;
    }
    return undefined;
  }

  return {
    transport,
    calls,
    resources,
    channels,
    shown: () => shown,
    find,
    /** What the user's pick of an item sends the page. */
    pick(id: string) {
      const item = find(id);
      if (!item?.channel) throw new Error(`no item ${id}`);
      channels.get(item.channel)?.(id);
    },
  };
}
