import { useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { TerminalClient } from '../../../bridge/terminal';
import type { HistoryEntry, Json, UiAuditRequest } from '../../../bridge/types';
import { useAppStore } from '../../app-store';
import { useViewerStore } from '../../viewer';
import { mergeHistory } from '../blocks/history';
import {
  createCompletionContext,
  createCompletionEngine,
  type CompletionEngine,
} from '../../completion';
import type { PaneHandle } from '../paneHandle';
import type { SessionStatus } from '../sessionController';
import { Composer } from './Composer';
import type { ComposerHandle } from './ComposerEditor';
import { ComposerRouting, type ComposerRoutingProps } from './ComposerRouting';
import { PasteGuard, type HeldPaste, type PasteChoice } from './PasteGuard';
import { joinWrapped, pasteForm } from './pasteGuard';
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

export function ComposerHost(props: ComposerHostProps) {
  const app = useAppStore();
  const viewer = useViewerStore();
  const { pane, status, settings, api, paneId, focused } = props;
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
    const on = !passthrough;
    setPassthrough(on);
    record({ action: 'ui.composer.passthrough', details: { on } });
  };

  const routingProps: ComposerRoutingProps = {
    paneId,
    pane,
    api,
    composer: () => composer.current,
    takesInput: () => inputNow().active,
    session,
    pasteGuardOn,
    focused,
    record,
    onTogglePassthrough: togglePassthrough,
    onHold: setHeld,
  };
  const routing = useRef<ComposerRouting | null>(null);
  useEffect(() => {
    const made = new ComposerRouting(routingProps);
    routing.current = made;
    return () => {
      routing.current = null;
      made.dispose();
    };
    // The listeners live as long as the host; later props reach them through `update`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  useLayoutEffect(() => {
    routing.current?.update(routingProps);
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
    if (focused) composer.current?.focus();
  }, [prompts, mirror, focused]);

  // A focused pane keeps the focus in the terminal while the composer does not take input.
  useEffect(() => {
    if (!active && composer.current?.hasFocus()) terminal.focus();
  }, [active, terminal]);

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
            setSentAt(prompts);
            submitted.current =
              command === null || runsNothing(command)
                ? null
                : {
                    command,
                    prompts,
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
