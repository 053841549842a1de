import { useEffect, useRef } from 'react';

/**
 * A confirmation's keyboard: the button given the returned ref takes the focus on mount, and
 * Escape, caught on the window in the capture phase so nothing underneath sees it, calls `onCancel`.
 */
export function useConfirmKeys(onCancel: () => void) {
  const focused = useRef<HTMLButtonElement>(null);
  const onCancelRef = useRef(onCancel);
  useEffect(() => {
    onCancelRef.current = onCancel;
  });
  useEffect(() => {
    focused.current?.focus();
    const onKey = (e: KeyboardEvent) => {
      if (e.key !== 'Escape') return;
      e.preventDefault();
      e.stopPropagation();
      onCancelRef.current();
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);
  return focused;
}
