/** How often the panel, the notices and an open fold view reload: the core pushes nothing. */
export const foldPollMs = 3000;

/**
 * Runs `load` now and then every `ms`; a tick while the last load still runs does nothing, so a
 * slow core never has requests stacked up behind it. Answers the function that stops it.
 */
export function startPolling(load: () => Promise<void>, ms = foldPollMs): () => void {
  let loading = false;
  const tick = () => {
    if (loading) return;
    loading = true;
    void load().finally(() => {
      loading = false;
    });
  };
  tick();
  const timer = setInterval(tick, ms);
  return () => clearInterval(timer);
}
