import '@xterm/xterm/css/xterm.css';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useI18n, type Translate } from '../i18n';
import { BlockOverlay } from './blocks/BlockOverlay';
import { BlocksBanner } from './blocks/BlocksBanner';
import { ComposerHost } from './composer/ComposerHost';
import { FindBar } from './FindBar';
import { PaneTerminal, type PaneTerminalProps } from './PaneTerminal';
import type { SessionStatus } from './sessionController';
import './terminal.css';

export interface TerminalViewProps extends Omit<
  PaneTerminalProps,
  't' | 'locale' | 'onWaiting' | 'onFind'
> {
  onClose(): void;
  /** Opens the help at an anchor. */
  onHelp?(anchor: string): void;
}

function statusText(status: SessionStatus, t: Translate): string | null {
  if (status.kind === 'failed') return t('terminal-failed', { reason: status.reason });
  if (status.kind !== 'exited') return null;
  return status.code === null ? t('terminal-ended') : t('terminal-exited', { code: status.code });
}

export function TerminalView(props: TerminalViewProps) {
  const { t, locale } = useI18n();
  const host = useRef<HTMLDivElement>(null);
  const [status, setStatus] = useState<SessionStatus>({ kind: 'starting' });
  const [waiting, setWaiting] = useState<null | (() => void)>(null);
  // The find bar is open, and how often it was asked for: asking again while it is open brings
  // the focus back to its field.
  const [finding, setFinding] = useState<number | null>(null);
  const [pane, setPane] = useState<PaneTerminal | null>(null);

  const paneProps: PaneTerminalProps = {
    ...props,
    t,
    locale,
    onStatus: (s) => {
      setStatus(s);
      props.onStatus(s);
    },
    onWaiting: (start) => setWaiting(start ? () => start : null),
    onFind: () => setFinding((opened) => (opened ?? 0) + 1),
  };

  useEffect(() => {
    const made = new PaneTerminal(host.current!, paneProps);
    setPane(made);
    return () => made.dispose();
    // The terminal lives as long as the view; later props reach it through `update`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useLayoutEffect(() => {
    pane?.update(paneProps);
  });

  const bar = statusText(status, t);
  const session = status.kind === 'running' ? status.info : null;
  return (
    <div className="term" data-status={status.kind}>
      {finding !== null && pane && (
        <FindBar
          search={pane.search}
          opened={finding}
          onClose={(searched) => {
            setFinding(null);
            // The search shows its active match as the terminal's selection.
            if (searched) pane.terminal.clearSelection();
            pane.terminal.focus();
          }}
        />
      )}
      {pane && (
        <BlocksBanner
          mirror={pane.mirror}
          session={session}
          onLearnMore={(anchor) => props.onHelp?.(anchor)}
        />
      )}
      <div ref={host} className="term__host ltr" data-pane-terminal={props.paneId} />
      {pane && (
        <BlockOverlay
          terminal={pane.terminal}
          mirror={pane.mirror}
          sessionId={session?.id ?? null}
          focused={props.focused}
          highlightCommands={props.settings['blocks.highlightCommands'] !== false}
          api={props.api}
          record={props.record}
        />
      )}
      {pane && (
        <ComposerHost
          paneId={props.paneId}
          pane={pane}
          status={status}
          focused={props.focused}
          api={props.api}
          settings={props.settings}
        />
      )}
      {waiting && (
        <div className="term__bar term__bar--restored" role="status">
          <span>{t('restored-hint')}</span>
          <button type="button" className="btn btn--primary" onClick={() => waiting()}>
            {t('restored-start')}
          </button>
        </div>
      )}
      {bar && (
        <div className="term__bar" role="status" data-kind={status.kind}>
          <span dir="auto">{bar}</span>
          <button type="button" className="btn" onClick={() => void pane?.controller.restart()}>
            {t('terminal-restart')}
          </button>
          <button type="button" className="btn btn--ghost" onClick={() => props.onClose()}>
            {t('terminal-close')}
          </button>
        </div>
      )}
    </div>
  );
}
