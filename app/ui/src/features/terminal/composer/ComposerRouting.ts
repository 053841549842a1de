import { emitUi, uiEvents } from '../../../lib/events';
import { quoteForShell } from '../../../lib/shellWords';
import type { TerminalClient } from '../../../bridge/terminal';
import type { SessionInfo, UiAuditRequest } from '../../../bridge/types';
import type { PaneHandle } from '../paneHandle';
import type { ComposerHandle } from './ComposerEditor';
import type { HeldPaste } from './PasteGuard';
import { analyzePaste, looksWrapped, pasteForm } from './pasteGuard';

export interface ComposerRoutingProps {
  paneId: string;
  pane: Pick<PaneHandle, 'terminal' | 'controller'>;
  api: Pick<TerminalClient, 'saveAttachment' | 'pickAttachments' | 'openAttachmentsFolder'>;
  /** The composer while it is mounted. */
  composer(): ComposerHandle | null;
  /**
   * Whether the composer takes the input, asked at each key and paste: between a prompt's
   * arrival and the render it brings, the last render's answer would send the first key typed
   * at the new prompt to the shell.
   */
  takesInput(): boolean;
  session: SessionInfo | null;
  pasteGuardOn: boolean;
  focused: boolean;
  record(request: UiAuditRequest): void;
  onTogglePassthrough(): void;
  /** Risky text aimed at the shell, held for the user to decide. */
  onHold(held: HeldPaste): void;
}

const printable = (e: KeyboardEvent) =>
  [...e.key].length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey && !e.isComposing;

const modifiers = ['Shift', 'Control', 'Alt', 'Meta'];

/**
 * The keys, pastes and attachments that reach a terminal pane, sent to its composer while that
 * takes the input and to the shell otherwise. Its listeners are installed once and read the
 * props given last.
 */
export class ComposerRouting {
  private props: ComposerRoutingProps;
  private readonly offs: (() => void)[] = [];

  constructor(props: ComposerRoutingProps) {
    this.props = props;
    const { terminal } = props.pane;
    const el = terminal.element;
    if (el) this.listen(el, 'keydown', (e) => this.onKey(e as KeyboardEvent), true);
    const root = el?.closest('.term');
    if (root) {
      this.listen(root, 'paste', (e) => this.onPaste(e as ClipboardEvent), true);
      this.listen(root, 'keydown', (e) => this.onComposerKey(e as KeyboardEvent), true);
    }
    this.listen(window, uiEvents.attach, (e) => this.onAttach(e as CustomEvent));
    this.listen(window, uiEvents.attachPick, (e) => this.onPick(e as CustomEvent));
    this.listen(window, uiEvents.attachmentsFolder, () => this.onFolder());
  }

  update(props: ComposerRoutingProps): void {
    this.props = props;
  }

  dispose(): void {
    for (const off of this.offs.splice(0)) off();
  }

  /** Attached paths go to the composer when it takes input, else typed at the shell. */
  deliver(paths: string[], via: string): void {
    const { pane, record } = this.props;
    const composer = this.props.composer();
    let to: 'composer' | 'terminal' | null = null;
    if (this.props.takesInput() && composer) {
      composer.attach(paths);
      composer.focus();
      to = 'composer';
    } else if (this.props.session) {
      const text = `${paths.map((p) => quoteForShell(p, false)).join(' ')} `;
      pane.controller.send(pasteForm(text, pane.terminal.modes.bracketedPasteMode));
      pane.terminal.focus();
      to = 'terminal';
    }
    record({
      action: 'ui.attachment.add',
      outcome: to === null ? 'error' : 'success',
      details: { via, count: paths.length, to },
    });
  }

  private listen(
    target: EventTarget,
    type: string,
    handler: (e: Event) => void,
    capture = false,
  ): void {
    target.addEventListener(type, handler, capture);
    this.offs.push(() => target.removeEventListener(type, handler, capture));
  }

  // Keys that reach the terminal: caught before the widget sees them.
  private onKey(e: KeyboardEvent): void {
    const { terminal, controller } = this.props.pane;
    if (e.code === 'Space' && e.ctrlKey && e.shiftKey && !e.metaKey && !e.altKey) {
      e.preventDefault();
      e.stopPropagation();
      this.props.onTogglePassthrough();
      return;
    }
    const composer = this.props.composer();
    const active = this.props.takesInput();
    if (active && printable(e) && composer) {
      e.preventDefault();
      e.stopPropagation();
      terminal.scrollToBottom();
      composer.focus();
      composer.type(e.key);
      return;
    }
    // Ctrl+C at the prompt clears what the composer holds before it reaches the shell.
    const ctrlC =
      e.ctrlKey && !e.shiftKey && !e.altKey && !e.metaKey && e.key.toLowerCase() === 'c';
    if (active && ctrlC && composer?.interrupt()) {
      e.preventDefault();
      e.stopPropagation();
      return;
    }
    const plainEnter = e.key === 'Enter' && !e.altKey && !e.ctrlKey && !e.metaKey && !e.isComposing;
    if (active && plainEnter && !e.shiftKey && composer) {
      // The composer holds what the user typed; the shell's own line is empty.
      e.preventDefault();
      e.stopPropagation();
      composer.submit();
      return;
    }
    if (!active && plainEnter && e.shiftKey && terminal.buffer.active.type === 'normal') {
      e.preventDefault();
      e.stopPropagation();
      controller.send('\x1b\r');
    }
  }

  // What the composer takes stands in for typing at the shell, which brings the view down to
  // the prompt.
  private onComposerKey(e: KeyboardEvent): void {
    if (modifiers.includes(e.key)) return;
    if ((e.target as Element | null)?.closest?.('.composer')) {
      this.props.pane.terminal.scrollToBottom();
    }
  }

  // Pastes anywhere in the pane: images become attachments; text aimed at the terminal goes to
  // the composer while it takes input, and risky text waits for the user before the shell gets it.
  private onPaste(e: ClipboardEvent): void {
    const data = e.clipboardData;
    if (!data) return;
    const text = data.getData('text/plain');
    if (text === '') {
      const image = [...data.files].find((f) => f.type.startsWith('image/'));
      if (!image) return;
      e.preventDefault();
      e.stopPropagation();
      image
        .arrayBuffer()
        .then((buffer) => this.props.api.saveAttachment(new Uint8Array(buffer)))
        .then(
          (path) => this.deliver([path], 'paste'),
          () => {
            console.error('[attachments] could not save the pasted image');
            this.props.record({
              action: 'ui.attachment.add',
              outcome: 'error',
              details: { via: 'paste', count: 1, to: null },
            });
          },
        );
      return;
    }
    if (!this.props.pane.terminal.element?.contains(e.target as Node)) return;
    const composer = this.props.composer();
    if (this.props.takesInput() && composer) {
      e.preventDefault();
      e.stopPropagation();
      composer.focus();
      composer.paste(text);
      return;
    }
    const analysis = analyzePaste(text);
    if (!this.props.pasteGuardOn || analysis.risks.length === 0 || !this.props.session) return;
    e.preventDefault();
    e.stopPropagation();
    this.props.onHold({ text, analysis, wrapped: analysis.lines > 1 && looksWrapped(text) });
  }

  // The window's attachment events for this pane.
  private onAttach(e: CustomEvent): void {
    const d = e.detail as { paneId?: string; paths?: unknown; via?: string } | undefined;
    if (!d || d.paneId !== this.props.paneId || !Array.isArray(d.paths)) return;
    const paths = d.paths.filter((p): p is string => typeof p === 'string' && p !== '');
    if (paths.length > 0) this.deliver(paths, d.via ?? 'pick');
  }

  private onPick(e: CustomEvent): void {
    const d = e.detail as { paneId?: string } | undefined;
    const { paneId } = this.props;
    if (d?.paneId !== paneId) return;
    this.props.api.pickAttachments().then(
      (paths) => {
        if (Array.isArray(paths) && paths.length > 0) {
          emitUi(uiEvents.attach, { paneId, paths, via: 'pick' });
        }
      },
      (error) => console.error('[attachments] picker failed', error),
    );
  }

  private onFolder(): void {
    if (!this.props.focused) return;
    this.props.api
      .openAttachmentsFolder()
      .catch((error) => console.error('[attachments] folder', error));
  }
}
