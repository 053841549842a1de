// With a restored workspace every pane mounts at once, hidden tabs' panes among them: the panes on
// the screen start their shells first and the hidden ones wait until those show their prompts, so
// the prompt the user sees does not wait behind shells nobody sees yet, starting beside it.

/** Hidden panes wait for the visible ones no longer than this: a shell may never mark a prompt. */
export const visibleStartWaitMs = 3000;

const framePaintWaitMs = 100;

const visibleStarts = new Set<Promise<unknown>>();

/** A pane on the screen is starting its shell; `start` settles once its prompt shows. */
export function startingVisible(start: Promise<unknown>): void {
  visibleStarts.add(start);
  const forget = () => visibleStarts.delete(start);
  start.then(forget, forget);
}

/**
 * Settles once the visible panes mounted with the caller have shown their prompts (or failed to
 * start), or after `visibleStartWaitMs`.
 */
export async function afterVisibleStarts(): Promise<void> {
  // Panes mounted in the same commit register their starts in the same task.
  await new Promise((resolve) => setTimeout(resolve, 0));
  let timer: ReturnType<typeof setTimeout> | undefined;
  await Promise.race([
    Promise.allSettled([...visibleStarts]),
    new Promise((resolve) => (timer = setTimeout(resolve, visibleStartWaitMs))),
  ]);
  clearTimeout(timer);
  // The prompt's bytes have come; its frame is painted before the hidden panes' work begins. A
  // window that is not shown paints no frames, so the wait for one is short.
  await new Promise((resolve) => {
    requestAnimationFrame(() => setTimeout(resolve, 0));
    setTimeout(resolve, framePaintWaitMs);
  });
}
