import { useEffect } from 'react';

// Where the keyboard focus goes back to when a dialog closes: the last element outside every
// dialog that had it (a pane's terminal, a field), so closing a question never strands the focus
// on the page body.

const dialogs = '[aria-modal="true"], [role="dialog"], [role="alertdialog"]';
let lastOutside: HTMLElement | null = null;
let watching = false;

const inDialog = (el: Element | null) => !!el?.closest?.(dialogs);

function watch() {
  if (watching || typeof document === 'undefined') return;
  watching = true;
  document.addEventListener(
    'focusin',
    (e) => {
      if (e.target instanceof HTMLElement && !inDialog(e.target)) lastOutside = e.target;
    },
    true,
  );
}

/** While `open`, remembers nothing new; when it closes, gives the focus back. */
export function useFocusReturn(open: boolean): void {
  watch();
  useEffect(() => {
    if (!open) return;
    return () => {
      const back = lastOutside;
      const now = document.activeElement;
      // Someone else (the next pane, a new field) may already have taken the focus.
      const stranded = !now || now === document.body || !now.isConnected || inDialog(now);
      const stillOpen = document.querySelector('[aria-modal="true"]');
      if (stranded && !stillOpen && back?.isConnected) back.focus({ preventScroll: true });
    };
  }, [open]);
}
