// Mounting React trees into the test document, and waiting for what they do next.
import { act, type ReactNode } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach } from 'vitest';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// Every tree is unmounted after its test: one left mounted keeps polling, and an answer that comes
// after the test file's document is gone fails the run.
const mounted = new Map<Root, HTMLElement>();
afterEach(() => {
  act(() => mounted.forEach((_, root) => root.unmount()));
  mounted.forEach((host) => host.remove());
  mounted.clear();
});

export interface Mounted {
  host: HTMLElement;
  /** Renders another tree into the same root, as a parent's new props would. */
  render: (tree: ReactNode) => void;
  unmount: () => void;
}

/** Mounts `tree` into a fresh element of the document, unmounted after the test. */
export function mount(tree: ReactNode): Mounted {
  const host = document.createElement('div');
  document.body.appendChild(host);
  const root = createRoot(host);
  mounted.set(root, host);
  const render = (next: ReactNode) => act(() => root.render(next));
  render(tree);
  return {
    host,
    render,
    unmount: () => {
      mounted.delete(root);
      act(() => root.unmount());
      host.remove();
    },
  };
}

/** Lets answers of fakes and twins come, and the renders they cause, for a few rounds of tasks. */
export async function settle(rounds = 5) {
  for (let i = 0; i < rounds; i++) await act(async () => new Promise((r) => setTimeout(r, 0)));
}
