import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { emitUi, uiEvents } from '../../../lib/events';
import type { TerminalClient } from '../../../bridge/terminal';
import type { HistoryEntry, Json, UiAuditRequest } from '../../../bridge/types';
import { useAppStore } from '../../app-store';
import { useViewerStore } from '../../viewer';
import { mergeHistory } from '../blocks/history';
import { quoteForShell } from '../../../lib/shellWords';
import {
  createCompletionContext,
  createCompletionEngine,
  type CompletionEngine,
} from '../../completion';
import type { PaneHandle } from '../paneHandle';
import type { SessionStatus } from '../sessionController';
import { Composer } from './Composer';
import type { ComposerHandle } from './ComposerEditor';
import { PasteGuard, type HeldPaste, type PasteChoice } from './PasteGuard';
import { analyzePaste, joinWrapped, looksWrapped, pasteForm } from './pasteGuard';
import { hideRule, runsNothing } from './text';
import './composer.css';

// The composer's side of a terminal pane: when it shows and takes the input, what it knows of
// the folder and its history, the keys and pastes that reach the terminal, and attachments.

export const recentLimit = 200;
export const shellLimit = 2000;
/** A command still running after this long hides the composer until the next prompt. */
export const hideDelayMs = 500;

export interface ComposerHostProps {
  paneId: string;
  pane: PaneHandle;
  status: SessionStatus;
  focused: boolean;
  api: TerminalClient;
  settings: Record<string, Json>;
}

const printable = (e: KeyboardEvent) =>
  [...e.key].length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey && !e.isComposing;

export function ComposerHost(props: ComposerHostProps) {
  const app = useAppStore();
  const viewer = useViewerStore();
  const { pane, status, settings, api, paneId } = props;
  const { terminal, mirror, controller } = pane;
  const flag = (key: string) => settings[key] !== false;
  const enabled = flag('composer.enabled');
  const pasteGuardOn = flag('composer.pasteGuard');
  const hideWhileRunning = flag('composer.hideWhileRunning');
  const withShellHistory = settings['composer.shellHistory'] === true;

  const [, setTick] = useState(0);
  useEffect(() => {
    const bump = () => setTick((n) => n + 1);
    const off = mirror.subscribe(bump);
    const buffer = terminal.buffer.onBufferChange(bump);
    return () => {
      off();
      buffer.dispose();
    };
  }, [mirror, terminal]);

  const [passthrough, setPassthrough] = useState(false);
  const [sentAt, setSentAt] = useState(-1);
  const [hiddenAt, setHiddenAt] = useState(-1);
  const [recent, setRecent] = useState<HistoryEntry[]>([]);
  const [shellCommands, setShellCommands] = useState<string[]>([]);
  const [branch, setBranch] = useState<string | null>(null);
  const [held, setHeld] = useState<HeldPaste | null>(null);
  const composer = useRef<ComposerHandle>(null);
  // The line last submitted, and the prompt and block count it was sent at.
  const submitted = useRef<{
    command: string;
    prompts: number;
    seq: number;
    session: string;
  } | null>(null);
  // Once shown, the editor stays mounted so its text, attachments and questions outlive a hide.
  const [mounted, setMounted] = useState(false);

  const prompts = mirror.prompts;
  const folder = mirror.cwd;
  const running = mirror.running;
  const session = status.kind === 'running' ? status.info : null;
  // Whether the composer shows and takes input, read from the mirror as it is now: the keys'
  // listeners ask between a prompt's arrival and the render it brings, when the first key typed
  // at the new prompt would otherwise still go to the shell.
  const inputNow = () => {
    const rule = hideRule(
      hideWhileRunning,
      mirror.phase === 'running',
      terminal.buffer.active.type === 'alternate',
      mirror.running?.command ?? '',
    );
    const hidden = rule === 'now' || (rule === 'later' && hiddenAt === mirror.prompts);
    const shown =
      enabled && !passthrough && session?.shellIntegration === true && mirror.marksSeen && !hidden;
    return { rule, shown, active: shown && mirror.phase === 'input' && sentAt !== mirror.prompts };
  };
  const { rule, shown, active } = inputNow();
  if (shown && !mounted) setMounted(true);

  const record = (request: UiAuditRequest) => void app.getState().record(request);
  const bracketed = () => terminal.modes.bracketedPasteMode;
  const togglePassthrough = () => {
    const on = !state.current.passthrough;
    setPassthrough(on);
    record({ action: 'ui.composer.passthrough', details: { on } });
  };
  // Delivering attached paths: to the composer when it takes input, else typed at the shell.
  const deliver = (paths: string[], via: string) => {
    let to: 'composer' | 'terminal' | null = null;
    if (state.current.takesInput() && composer.current) {
      composer.current.attach(paths);
      composer.current.focus();
      to = 'composer';
    } else if (state.current.session) {
      const text = `${paths.map((p) => quoteForShell(p, false)).join(' ')} `;
      controller.send(pasteForm(text, bracketed()));
      terminal.focus();
      to = 'terminal';
    }
    record({
      action: 'ui.attachment.add',
      outcome: to === null ? 'error' : 'success',
      details: { via, count: paths.length, to },
    });
  };

  // Listeners installed once read the current state through this.
  const live = {
    takesInput: () => inputNow().active,
    shown,
    prompts,
    session,
    passthrough,
    pasteGuardOn,
    focused: props.focused,
    record,
    deliver,
    togglePassthrough,
  };
  const state = useRef(live);
  useLayoutEffect(() => {
    state.current = live;
  });

  // Short commands never make the composer flicker: it hides only once one has run a while.
  const startedAt = running?.startedAt ?? null;
  useEffect(() => {
    if (rule !== 'later' || startedAt === null) return;
    const at = prompts;
    const id = setTimeout(
      () => {
        if (mirror.phase === 'running' && mirror.prompts === at) setHiddenAt(at);
      },
      Math.max(0, hideDelayMs - (Date.now() - startedAt)),
    );
    return () => clearTimeout(id);
  }, [rule, prompts, startedAt, mirror]);

  // History and branch for this folder and prompt; an answer for an older state is dropped.
  useEffect(() => {
    if (!shown) return;
    let current = true;
    api
      .historyRecent(folder, recentLimit)
      .then((items) => current && setRecent(Array.isArray(items) ? items : []))
      .catch(() => current && setRecent([]));
    if (folder) {
      api
        .gitBranch(folder)
        .then((b) => current && setBranch(typeof b === 'string' && b !== '' ? b : null))
        .catch(() => current && setBranch(null));
    }
    return () => {
      current = false;
    };
  }, [api, folder, prompts, shown]);

  const shellAsked = useRef(false);
  useEffect(() => {
    if (!shown || !withShellHistory || shellAsked.current) return;
    shellAsked.current = true;
    api
      .shellHistory(shellLimit)
      .then((list) => setShellCommands(Array.isArray(list) ? list : []))
      .catch(() => {});
  }, [api, shown, withShellHistory]);

  const historyItems = useMemo(
    () => mergeHistory(recent, withShellHistory ? shellCommands : []),
    [recent, shellCommands, withShellHistory],
  );
  const engineFor = useMemo(() => {
    let engine: CompletionEngine | null = null;
    return () =>
      (engine ??= createCompletionEngine(
        createCompletionContext({ api, cwd: folder, history: historyItems.map((i) => i.command) }),
      ));
  }, [api, folder, historyItems]);

  // A prompt again with no block started since the submit: the shell refused the line (a syntax
  // error), so it comes back to be mended rather than lost.
  useEffect(() => {
    const sent = submitted.current;
    if (!sent || prompts === sent.prompts) return;
    submitted.current = null;
    if (mirror.seq !== sent.seq || mirror.sessionKey !== sent.session) return;
    composer.current?.restore(sent.command);
    // Where the user types next, so the next command replaces the refused one, not joins it.
    if (state.current.focused) composer.current?.focus();
  }, [prompts, mirror]);

  // A focused pane keeps the focus in the terminal while the composer does not take input.
  useEffect(() => {
    if (!active && composer.current?.hasFocus()) terminal.focus();
  }, [active, terminal]);

  // Keys that reach the terminal: caught before the widget sees them.
  useEffect(() => {
    const el = terminal.element;
    if (!el) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.code === 'Space' && e.ctrlKey && e.shiftKey && !e.metaKey && !e.altKey) {
        e.preventDefault();
        e.stopPropagation();
        state.current.togglePassthrough();
        return;
      }
      const now = state.current;
      const active = now.takesInput();
      if (active && printable(e) && composer.current) {
        e.preventDefault();
        e.stopPropagation();
        terminal.scrollToBottom();
        composer.current.focus();
        composer.current.type(e.key);
        return;
      }
      // Ctrl+C at the prompt clears what the composer holds before it reaches the shell.
      const ctrlC =
        e.ctrlKey && !e.shiftKey && !e.altKey && !e.metaKey && e.key.toLowerCase() === 'c';
      if (active && ctrlC && composer.current?.interrupt()) {
        e.preventDefault();
        e.stopPropagation();
        return;
      }
      const plainEnter =
        e.key === 'Enter' && !e.altKey && !e.ctrlKey && !e.metaKey && !e.isComposing;
      if (active && plainEnter && !e.shiftKey && composer.current) {
        // The composer holds what the user typed; the shell's own line is empty.
        e.preventDefault();
        e.stopPropagation();
        composer.current.submit();
        return;
      }
      if (!active && plainEnter && e.shiftKey && terminal.buffer.active.type === 'normal') {
        e.preventDefault();
        e.stopPropagation();
        controller.send('\x1b\r');
      }
    };
    el.addEventListener('keydown', onKey, true);
    return () => el.removeEventListener('keydown', onKey, true);
  }, [terminal, controller]);

  // Pastes anywhere in the pane: images become attachments; text aimed at the terminal goes to
  // the composer while it takes input, and risky text waits for the user before the shell gets it.
  useEffect(() => {
    const root = terminal.element?.closest('.term');
    if (!root) return;
    const onPaste = (e: Event) => {
      const data = (e as ClipboardEvent).clipboardData;
      if (!data) return;
      const text = data.getData('text/plain');
      if (text === '') {
        const image = [...data.files].find((f) => f.type.startsWith('image/'));
        if (!image) return;
        e.preventDefault();
        e.stopPropagation();
        image
          .arrayBuffer()
          .then((buffer) => api.saveAttachment(new Uint8Array(buffer)))
          .then(
            (path) => state.current.deliver([path], 'paste'),
            () => {
              console.error('[attachments] could not save the pasted image');
              state.current.record({
                action: 'ui.attachment.add',
                outcome: 'error',
                details: { via: 'paste', count: 1, to: null },
              });
            },
          );
        return;
      }
      if (!terminal.element?.contains(e.target as Node)) return;
      if (state.current.takesInput() && composer.current) {
        e.preventDefault();
        e.stopPropagation();
        composer.current.focus();
        composer.current.paste(text);
        return;
      }
      const analysis = analyzePaste(text);
      if (!state.current.pasteGuardOn || analysis.risks.length === 0 || !state.current.session)
        return;
      e.preventDefault();
      e.stopPropagation();
      setHeld({ text, analysis, wrapped: analysis.lines > 1 && looksWrapped(text) });
    };
    root.addEventListener('paste', onPaste, true);
    return () => root.removeEventListener('paste', onPaste, true);
  }, [terminal, api]);

  const decideTerminal = (choice: PasteChoice) => {
    const h = held;
    setHeld(null);
    if (!h) return;
    record({
      action: 'ui.composer.paste.guard',
      outcome: choice === 'cancel' ? 'denied' : 'success',
      details: { lines: h.analysis.lines, risks: h.analysis.risks, choice },
    });
    if (choice === 'paste') controller.send(pasteForm(h.text, bracketed()));
    if (choice === 'join') controller.send(pasteForm(joinWrapped(h.text), bracketed()));
    terminal.focus();
  };

  // The window's attachment events for this pane.
  useEffect(() => {
    const onAttach = (e: Event) => {
      const d = (e as CustomEvent).detail as
        { paneId?: string; paths?: unknown; via?: string } | undefined;
      if (!d || d.paneId !== paneId || !Array.isArray(d.paths)) return;
      const paths = d.paths.filter((p): p is string => typeof p === 'string' && p !== '');
      if (paths.length > 0) state.current.deliver(paths, d.via ?? 'pick');
    };
    const onPick = (e: Event) => {
      const d = (e as CustomEvent).detail as { paneId?: string } | undefined;
      if (d?.paneId !== paneId) return;
      api.pickAttachments().then(
        (paths) => {
          if (Array.isArray(paths) && paths.length > 0) {
            emitUi(uiEvents.attach, { paneId, paths, via: 'pick' });
          }
        },
        (error) => console.error('[attachments] picker failed', error),
      );
    };
    const onFolder = () => {
      if (!state.current.focused) return;
      api.openAttachmentsFolder().catch((error) => console.error('[attachments] folder', error));
    };
    window.addEventListener(uiEvents.attach, onAttach);
    window.addEventListener(uiEvents.attachPick, onPick);
    window.addEventListener(uiEvents.attachmentsFolder, onFolder);
    return () => {
      window.removeEventListener(uiEvents.attach, onAttach);
      window.removeEventListener(uiEvents.attachPick, onPick);
      window.removeEventListener(uiEvents.attachmentsFolder, onFolder);
    };
  }, [api, paneId]);

  // What the composer takes stands in for typing at the shell, which brings the view down to
  // the prompt.
  useEffect(() => {
    const root = terminal.element?.closest('.term');
    if (!root) return;
    const onKey = (e: Event) => {
      const key = (e as KeyboardEvent).key;
      if (['Shift', 'Control', 'Alt', 'Meta'].includes(key)) return;
      if ((e.target as Element | null)?.closest?.('.composer')) terminal.scrollToBottom();
    };
    root.addEventListener('keydown', onKey, true);
    return () => root.removeEventListener('keydown', onKey, true);
  }, [terminal]);

  const sessionSend = (data: string) => {
    terminal.scrollToBottom();
    controller.send(data);
  };
  return (
    <>
      {held && (
        <div className="composer composer--terminal-guard">
          <PasteGuard held={held} onChoice={decideTerminal} />
        </div>
      )}
      {mounted && (
        <Composer
          hidden={!shown}
          ref={composer}
          active={active}
          historyItems={historyItems}
          folder={folder}
          branch={folder ? branch : null}
          suggestions={flag('composer.suggestions')}
          tabAcceptsSuggestion={flag('composer.tabAcceptsSuggestion')}
          pasteGuard={pasteGuardOn}
          engine={engineFor}
          send={sessionSend}
          bracketed={bracketed}
          onSent={(command) => {
            setSentAt(state.current.prompts);
            submitted.current =
              command === null || runsNothing(command)
                ? null
                : {
                    command,
                    prompts: state.current.prompts,
                    seq: mirror.seq,
                    session: mirror.sessionKey,
                  };
          }}
          onTogglePassthrough={togglePassthrough}
          onOpenFile={(path) => viewer.getState().openDocument(path, 'attachment')}
          record={record}
        />
      )}
    </>
  );
}
