// Pure functions over a tab's layout tree: each returns a new tree and never changes its input.

export type SplitDir = 'row' | 'column';

export interface LeafNode {
  type: 'leaf';
  pane: string;
  /** All panes of the place, present only with two or more; it then includes `pane`. */
  stack?: string[];
}

export interface SplitNode {
  type: 'split';
  dir: SplitDir;
  children: LayoutNode[];
  sizes: number[];
}

export type LayoutNode = LeafNode | SplitNode;
export type Path = number[];
export type Direction = 'up' | 'down' | 'inline-start' | 'inline-end';

/** The smallest share a child keeps when a divider moves. */
export const minShare = 0.08;
export const epsilon = 0.000001;

export function leafOf(members: string[], shown: string): LeafNode {
  return members.length >= 2
    ? { type: 'leaf', pane: shown, stack: [...members] }
    : { type: 'leaf', pane: shown };
}

export function membersOf(leaf: LeafNode): string[] {
  return leaf.stack ?? [leaf.pane];
}

export function allPanes(node: LayoutNode): string[] {
  return node.type === 'leaf' ? membersOf(node) : node.children.flatMap(allPanes);
}

export function shownPanes(node: LayoutNode): string[] {
  return node.type === 'leaf' ? [node.pane] : node.children.flatMap(shownPanes);
}

export function nodeAt(root: LayoutNode, path: Path): LayoutNode | undefined {
  let node: LayoutNode | undefined = root;
  for (const i of path) {
    if (node?.type !== 'split') return undefined;
    node = node.children[i];
  }
  return node;
}

export function placeOf(root: LayoutNode, pane: string): Path | null {
  if (root.type === 'leaf') return membersOf(root).includes(pane) ? [] : null;
  for (let i = 0; i < root.children.length; i++) {
    const sub = placeOf(root.children[i], pane);
    if (sub) return [i, ...sub];
  }
  return null;
}

function replaceAt(
  root: LayoutNode,
  path: Path,
  make: (node: LayoutNode) => LayoutNode,
): LayoutNode {
  if (path.length === 0) return make(root);
  if (root.type !== 'split') return root;
  const [i, ...rest] = path;
  const children = root.children.map((c, j) => (j === i ? replaceAt(c, rest, make) : c));
  return { ...root, children };
}

function equal(n: number): number[] {
  return Array.from({ length: n }, () => 1 / n);
}

export function splitAt(
  root: LayoutNode,
  pane: string,
  dir: SplitDir,
  newPane: string,
): LayoutNode {
  const place = placeOf(root, pane);
  if (!place) return root;
  const fresh: LeafNode = { type: 'leaf', pane: newPane };
  if (place.length > 0) {
    const parentPath = place.slice(0, -1);
    const parent = nodeAt(root, parentPath) as SplitNode;
    if (parent.dir === dir) {
      const at = place[place.length - 1];
      return replaceAt(root, parentPath, () => {
        const children = [
          ...parent.children.slice(0, at + 1),
          fresh,
          ...parent.children.slice(at + 1),
        ];
        return { ...parent, children, sizes: equal(children.length) };
      });
    }
  }
  return replaceAt(root, place, (node) => ({
    type: 'split',
    dir,
    children: [node, fresh],
    sizes: [0.5, 0.5],
  }));
}

/** The tree without the pane, or null when it was the only one. */
export function remove(root: LayoutNode, pane: string): LayoutNode | null {
  const place = placeOf(root, pane);
  if (!place) return root;
  const leaf = nodeAt(root, place) as LeafNode;
  const members = membersOf(leaf);
  if (members.length >= 2) {
    const at = members.indexOf(pane);
    const rest = members.filter((p) => p !== pane);
    const shown = leaf.pane === pane ? rest[Math.min(at, rest.length - 1)] : leaf.pane;
    return replaceAt(root, place, () => leafOf(rest, shown));
  }
  if (place.length === 0) return null;
  const parentPath = place.slice(0, -1);
  const parent = nodeAt(root, parentPath) as SplitNode;
  const at = place[place.length - 1];
  const children = parent.children.filter((_, i) => i !== at);
  return replaceAt(root, parentPath, () =>
    children.length === 1 ? children[0] : { ...parent, children, sizes: equal(children.length) },
  );
}

export function setDivider(
  root: LayoutNode,
  path: Path,
  index: number,
  position: number,
): LayoutNode {
  const node = nodeAt(root, path);
  if (
    node?.type !== 'split' ||
    !Number.isInteger(index) ||
    index < 0 ||
    index > node.children.length - 2
  ) {
    return root;
  }
  if (!Number.isFinite(position)) return root;
  const before = node.sizes.slice(0, index).reduce((a, b) => a + b, 0);
  const pair = node.sizes[index] + node.sizes[index + 1];
  const first = Math.min(Math.max(position - before, minShare), pair - minShare);
  const sizes = [...node.sizes];
  sizes[index] = first;
  sizes[index + 1] = pair - first;
  return replaceAt(root, path, () => ({ ...node, sizes }));
}

export function evenSplit(root: LayoutNode, path: Path): LayoutNode {
  const node = nodeAt(root, path);
  if (node?.type !== 'split') return root;
  return replaceAt(root, path, () => ({ ...node, sizes: equal(node.children.length) }));
}

export function evenAll(node: LayoutNode): LayoutNode {
  if (node.type === 'leaf') return node;
  return { ...node, children: node.children.map(evenAll), sizes: equal(node.children.length) };
}

export function isEven(node: LayoutNode): boolean {
  if (node.type === 'leaf') return true;
  const n = node.children.length;
  return node.sizes.every((s) => Math.abs(s - 1 / n) <= epsilon) && node.children.every(isEven);
}

export interface Rect {
  x: number;
  y: number;
  w: number;
  h: number;
}

export interface DividerInfo {
  path: Path;
  index: number;
  dir: SplitDir;
  parent: Rect;
  at: number;
}

export interface Geometry {
  panes: Map<string, Rect>;
  dividers: DividerInfo[];
}

export function geometry(root: LayoutNode): Geometry {
  const panes = new Map<string, Rect>();
  const dividers: DividerInfo[] = [];
  const walk = (node: LayoutNode, rect: Rect, path: Path) => {
    if (node.type === 'leaf') {
      panes.set(node.pane, rect);
      return;
    }
    let offset = node.dir === 'row' ? rect.x : rect.y;
    const extent = node.dir === 'row' ? rect.w : rect.h;
    node.children.forEach((child, i) => {
      const size = node.sizes[i] * extent;
      const sub: Rect =
        node.dir === 'row'
          ? { x: offset, y: rect.y, w: size, h: rect.h }
          : { x: rect.x, y: offset, w: rect.w, h: size };
      walk(child, sub, [...path, i]);
      offset += size;
      if (i < node.children.length - 1)
        dividers.push({ path, index: i, dir: node.dir, parent: rect, at: offset });
    });
  };
  walk(root, { x: 0, y: 0, w: 1, h: 1 }, []);
  return { panes, dividers };
}

export function neighbour(root: LayoutNode, pane: string, dir: Direction): string | null {
  const { panes } = geometry(root);
  const me = panes.get(pane);
  if (!me) return null;
  let best: { id: string; gap: number; overlap: number } | null = null;
  for (const [id, o] of panes) {
    if (id === pane) continue;
    let gap: number;
    let overlap: number;
    const across = (a0: number, a1: number, b0: number, b1: number) =>
      Math.min(a1, b1) - Math.max(a0, b0);
    switch (dir) {
      case 'inline-end':
        gap = o.x - (me.x + me.w);
        overlap = across(me.y, me.y + me.h, o.y, o.y + o.h);
        break;
      case 'inline-start':
        gap = me.x - (o.x + o.w);
        overlap = across(me.y, me.y + me.h, o.y, o.y + o.h);
        break;
      case 'down':
        gap = o.y - (me.y + me.h);
        overlap = across(me.x, me.x + me.w, o.x, o.x + o.w);
        break;
      case 'up':
        gap = me.y - (o.y + o.h);
        overlap = across(me.x, me.x + me.w, o.x, o.x + o.w);
        break;
    }
    if (gap < -epsilon || overlap <= epsilon) continue;
    if (
      !best ||
      gap < best.gap - epsilon ||
      (Math.abs(gap - best.gap) <= epsilon && overlap > best.overlap)
    ) {
      best = { id, gap, overlap };
    }
  }
  return best?.id ?? null;
}

export function resizeBy(root: LayoutNode, pane: string, dir: Direction, step: number): LayoutNode {
  const place = placeOf(root, pane);
  if (!place) return root;
  const axis: SplitDir = dir === 'up' || dir === 'down' ? 'column' : 'row';
  const toEnd = dir === 'inline-end' || dir === 'down';
  for (let depth = place.length - 1; depth >= 0; depth--) {
    const splitPath = place.slice(0, depth);
    const split = nodeAt(root, splitPath) as SplitNode;
    if (split.dir !== axis) continue;
    const c = place[depth];
    const n = split.children.length;
    const divider = toEnd ? (c < n - 1 ? c : c - 1) : c > 0 ? c - 1 : c;
    let span = 1;
    for (let d = 0; d < depth; d++) {
      const above = nodeAt(root, place.slice(0, d)) as SplitNode;
      if (above.dir === axis) span *= above.sizes[place[d]];
    }
    const current = split.sizes.slice(0, divider + 1).reduce((a, b) => a + b, 0);
    const moved = current + (toEnd ? step : -step) / span;
    return setDivider(root, splitPath, divider, moved);
  }
  return root;
}

export function swapPlaces(root: LayoutNode, a: string, b: string): LayoutNode {
  const pa = placeOf(root, a);
  const pb = placeOf(root, b);
  if (!pa || !pb || pa.join() === pb.join()) return root;
  const na = nodeAt(root, pa)!;
  const nb = nodeAt(root, pb)!;
  return replaceAt(
    replaceAt(root, pa, () => nb),
    pb,
    () => na,
  );
}

export function stackMembers(root: LayoutNode, pane: string): string[] {
  const place = placeOf(root, pane);
  return place ? membersOf(nodeAt(root, place) as LeafNode) : [];
}

export function shownOf(root: LayoutNode, pane: string): string | null {
  const place = placeOf(root, pane);
  return place ? (nodeAt(root, place) as LeafNode).pane : null;
}

export function addToStack(root: LayoutNode, pane: string, newPane: string): LayoutNode {
  const place = placeOf(root, pane);
  if (!place || placeOf(root, newPane)) return root;
  const members = stackMembers(root, pane);
  const at = members.indexOf(pane);
  const next = [...members.slice(0, at + 1), newPane, ...members.slice(at + 1)];
  return replaceAt(root, place, () => leafOf(next, newPane));
}

export function stepInStack(root: LayoutNode, pane: string, step: number): string | null {
  const members = stackMembers(root, pane);
  if (members.length < 2) return null;
  const n = members.length;
  return members[(((members.indexOf(pane) + step) % n) + n) % n];
}

/** Replaces every pane id of the tree through `map`. */
export function mapIds(node: LayoutNode, map: (id: string) => string): LayoutNode {
  if (node.type === 'leaf') {
    return node.stack
      ? { type: 'leaf', pane: map(node.pane), stack: node.stack.map(map) }
      : { type: 'leaf', pane: map(node.pane) };
  }
  return { ...node, children: node.children.map((c) => mapIds(c, map)) };
}
