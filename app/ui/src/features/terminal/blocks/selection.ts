// Which blocks of a pane are selected. Pure functions over the keys of the mirror's blocks in
// their order, so the overlay, the actions and the tests share one set of rules.

export interface Selection {
  keys: ReadonlySet<string>;
  anchor: string | null;
}

export type ClickMode = 'plain' | 'toggle' | 'range';

export const emptySelection: Selection = { keys: new Set(), anchor: null };

export function clickMode(e: { shiftKey: boolean; metaKey: boolean; ctrlKey: boolean }): ClickMode {
  if (e.shiftKey) return 'range';
  if (e.metaKey || e.ctrlKey) return 'toggle';
  return 'plain';
}

/** The selection after a click on the block `key`. */
export function clickSelect(
  sel: Selection,
  order: readonly string[],
  key: string,
  mode: ClickMode,
): Selection {
  if (mode === 'range' && sel.anchor !== null) {
    const from = order.indexOf(sel.anchor);
    const to = order.indexOf(key);
    if (from >= 0 && to >= 0) {
      const [lo, hi] = from <= to ? [from, to] : [to, from];
      return { keys: new Set(order.slice(lo, hi + 1)), anchor: sel.anchor };
    }
  }
  if (mode === 'toggle') {
    const keys = new Set(sel.keys);
    if (keys.has(key)) keys.delete(key);
    else keys.add(key);
    return { keys, anchor: key };
  }
  if (sel.keys.size === 1 && sel.keys.has(key)) return emptySelection;
  return { keys: new Set([key]), anchor: key };
}

/** One step through the blocks from the anchor (the last block when there is none). */
export function navigate(sel: Selection, order: readonly string[], dir: number): Selection {
  if (order.length === 0) return emptySelection;
  const at = sel.anchor === null ? -1 : order.indexOf(sel.anchor);
  const next = at < 0 ? order.length - 1 : Math.min(order.length - 1, Math.max(0, at + dir));
  const key = order[next];
  return { keys: new Set([key]), anchor: key };
}

/** The selection without blocks that no longer exist; unchanged (same object) when all remain. */
export function keepExisting(sel: Selection, order: readonly string[]): Selection {
  const present = new Set(order);
  const anchorGone = sel.anchor !== null && !present.has(sel.anchor);
  const dropped = [...sel.keys].some((k) => !present.has(k));
  if (!anchorGone && !dropped) return sel;
  return {
    keys: new Set([...sel.keys].filter((k) => present.has(k))),
    anchor: anchorGone ? null : sel.anchor,
  };
}
