import { useEffect } from 'react';

// Where the keyboard focus goes back to when a dialog closes: the last pane or field outside
// every dialog that had it, else the active pane's terminal, so closing a question never strands
// the focus on the page body or on the button that opened it.

const dialogs = '[aria-modal="true"], [role="dialog"], [role="alertdialog"]';
const typable = 'input, textarea, select, [contenteditable="true"], [contenteditable=""]';
const activeTerminal = '.panes:not([hidden]) .pane[data-active] .xterm-helper-textarea';
let lastOutside: HTMLElement | null = null;
let watching = false;

const inDialog = (el: Element | null) => !!el?.closest?.(dialogs);
const visible = (el: HTMLElement) => el.isConnected && el.getClientRects().length > 0;

function watch() {
  if (watching || typeof document === 'undefined') return;
  watching = true;
  document.addEventListener(
    'focusin',
    (e) => {
      const el = e.target;
      if (el instanceof HTMLElement && !inDialog(el) && el.matches(typable)) lastOutside = el;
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
      const now = document.activeElement;
      // Someone else (the next pane, a new field) may already have taken the focus.
      const stranded = !now || now === document.body || !now.isConnected || inDialog(now);
      const stillOpen = document.querySelector('[aria-modal="true"]');
      if (!stranded || stillOpen) return;
      const pane = document.querySelector<HTMLElement>(activeTerminal);
      const back = lastOutside && visible(lastOutside) ? lastOutside : pane;
      back?.focus({ preventScroll: true });
    };
  }, [open]);
}
