// How deeply a value nests, found without recursion: a value nested tens of thousands of levels
// deep must be refused, not overflow the stack of whoever checks or serialises it.

/** Levels of nesting a tile's call may use: the deepest value sits at most this far below it. */
export const maxNesting = 32;

/**
 * Levels of nesting the page sends to the core in a command's arguments. Above the tiles' limit,
 * so a value a tile may store still fits once it is wrapped in the command's arguments.
 */
export const maxCallNesting = 64;

/**
 * Whether `value` has anything more than `limit` levels below itself (a scalar or an empty
 * container has none). A value that contains itself nests without end, so it is too deep.
 */
export function nestedDeeperThan(value: unknown, limit: number = maxNesting): boolean {
  if (typeof value !== 'object' || value === null || ArrayBuffer.isView(value)) return false;
  // Depth below each finished object, so a value shared by many parents is walked once.
  const below = new Map<object, number>();
  const onPath = new Set<object>();
  type Frame = { node: object; children: unknown[]; next: number; deepest: number };
  const open = (node: object): Frame => {
    onPath.add(node);
    return { node, children: Object.values(node), next: 0, deepest: 0 };
  };
  const stack: Frame[] = [open(value)];
  while (stack.length > 0) {
    if (stack.length > limit + 1) return true;
    const frame = stack[stack.length - 1];
    if (frame.next < frame.children.length) {
      const child = frame.children[frame.next++];
      // Byte arrays serialise flat; their elements are numbers.
      if (typeof child !== 'object' || child === null || ArrayBuffer.isView(child)) {
        frame.deepest = Math.max(frame.deepest, 1);
        continue;
      }
      if (onPath.has(child)) return true;
      const known = below.get(child);
      if (known !== undefined) {
        frame.deepest = Math.max(frame.deepest, known + 1);
        if (stack.length - 1 + frame.deepest > limit) return true;
        continue;
      }
      stack.push(open(child));
      continue;
    }
    stack.pop();
    onPath.delete(frame.node);
    below.set(frame.node, frame.deepest);
    if (stack.length + frame.deepest > limit) return true;
    const parent = stack[stack.length - 1];
    if (parent) parent.deepest = Math.max(parent.deepest, frame.deepest + 1);
  }
  return false;
}
