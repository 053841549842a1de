import type { Terminal } from '@xterm/xterm';
import type { BlockMirror } from './blockMirror';
import type { SessionController } from './sessionController';

/** What a pane exposes to tests and to later parts (blocks, composer) through its element. */
export interface PaneHandle {
  terminal: Terminal;
  mirror: BlockMirror;
  controller: SessionController;
}

declare global {
  interface HTMLElement {
    quorvanePane?: PaneHandle;
  }
}
