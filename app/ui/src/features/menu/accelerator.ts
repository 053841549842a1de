import type { ResolvedBindings } from '../commands';

/**
 * The accelerator a command's menu item shows: its first effective shortcut that it also owns.
 * A command whose shortcuts were all taken by others shows none.
 */
export function menuAccelerator(
  id: string,
  resolved: Pick<ResolvedBindings, 'byCommand' | 'byChord'>,
): string | null {
  const own = Object.hasOwn(resolved.byCommand, id) ? resolved.byCommand[id] : [];
  return own.find((chord) => resolved.byChord[chord] === id) ?? null;
}
