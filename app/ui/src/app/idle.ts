export type TileEmit = (event: string, detail?: unknown) => void;

const minute = 60_000;
const checkEvery = 15_000;
const inputEvents = ['keydown', 'pointerdown', 'pointermove', 'wheel', 'touchstart'] as const;

/**
 * Tells the tiles when the window gains or loses focus and when the user goes idle (one
 * "user.idle" per new whole idle minute, at most 15 s late) or comes back. Returns a stop function.
 */
export function startIdleTracker(
  emit: TileEmit,
  target: Window = window,
  now: () => number = Date.now,
): () => void {
  let lastInput = now();
  let reported = 0;
  const onFocus = () => emit('window.focused');
  const onBlur = () => emit('window.blurred');
  const onInput = () => {
    lastInput = now();
    if (reported > 0) {
      reported = 0;
      emit('user.active');
    }
  };
  target.addEventListener('focus', onFocus);
  target.addEventListener('blur', onBlur);
  for (const name of inputEvents) {
    target.addEventListener(name, onInput, { capture: true, passive: true });
  }
  const timer = setInterval(() => {
    const minutes = Math.floor((now() - lastInput) / minute);
    if (minutes >= 1 && minutes > reported) {
      reported = minutes;
      emit('user.idle', { minutes });
    }
  }, checkEvery);
  return () => {
    clearInterval(timer);
    target.removeEventListener('focus', onFocus);
    target.removeEventListener('blur', onBlur);
    for (const name of inputEvents) target.removeEventListener(name, onInput, { capture: true });
  };
}
