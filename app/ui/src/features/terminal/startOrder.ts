// With a restored workspace every pane mounts at once, hidden tabs' panes among them: the panes on
// the screen start their shells first, so the prompt the user sees does not wait behind panes
// nobody sees yet.

const visibleStarts = new Set<Promise<unknown>>();

/** A pane on the screen is starting its shell with `start`. */
export function startingVisible(start: Promise<unknown>): void {
  visibleStarts.add(start);
  const forget = () => visibleStarts.delete(start);
  start.then(forget, forget);
}

/** Settles once the visible panes mounted with the caller have started (or failed to). */
export async function afterVisibleStarts(): Promise<void> {
  // Panes mounted in the same commit register their starts in the same task.
  await new Promise((resolve) => setTimeout(resolve, 0));
  await Promise.allSettled([...visibleStarts]);
}
