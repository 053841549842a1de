import { EditorView, runScopeHandlers } from '@codemirror/view';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import type { TerminalClient } from '../../bridge/terminal';
import type { Json, UiAuditRequest } from '../../bridge/types';
import { historyOpenEvent } from '../composer/ComposerHost';
import type { PaneHandle } from '../terminal/TerminalView';
import { mergeHistory, type HistoryItem } from './history';
import { HistoryPanel } from './HistoryPanel';

export const panelRecentLimit = 200;
export const panelShellLimit = 2000;

export interface PaneHistoryProps {
  paneId: string;
  pane: PaneHandle;
  api: Pick<TerminalClient, 'historyRecent' | 'shellHistory'>;
  settings: Record<string, Json>;
  record(request: UiAuditRequest): unknown;
}

const list = <T,>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);

/**
 * The history panel of one pane, opened by the composer's Ctrl+R with its text as the query. A
 * pick goes back into the composer's editor; picking to run submits it as Enter would.
 */
export function PaneHistory(props: PaneHistoryProps) {
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });
  const [open, setOpen] = useState<{ query: string; items: HistoryItem[]; bottom: number } | null>(
    null,
  );

  const editor = (): EditorView | null => {
    const root = latest.current.pane.terminal.element?.closest('.term');
    const el = root?.querySelector<HTMLElement>('.composer .cm-editor');
    return el ? EditorView.findFromDOM(el) : null;
  };

  useEffect(() => {
    let asked = 0;
    const onOpen = async (e: Event) => {
      const d = (e as CustomEvent<{ paneId?: string; query?: unknown }>).detail;
      const p = latest.current;
      if (d?.paneId !== p.paneId) return;
      const mine = ++asked;
      const [recent, shell] = await Promise.all([
        p.api.historyRecent(p.pane.mirror.cwd, panelRecentLimit).catch(() => []),
        p.settings['composer.shellHistory'] === true
          ? p.api.shellHistory(panelShellLimit).catch(() => [])
          : [],
      ]);
      if (mine !== asked) return;
      const composer = p.pane.terminal.element?.closest('.term')?.querySelector('.composer');
      setOpen({
        query: typeof d.query === 'string' ? d.query : '',
        items: mergeHistory(
          list(recent),
          list<string>(shell).filter((c) => c !== ''),
        ),
        bottom: (composer instanceof HTMLElement ? composer.offsetHeight : 0) + 4,
      });
    };
    window.addEventListener(historyOpenEvent, onOpen);
    return () => window.removeEventListener(historyOpenEvent, onOpen);
  }, []);

  if (!open) return null;
  const close = () => {
    setOpen(null);
    const view = editor();
    if (view) view.focus();
    else props.pane.terminal.focus();
  };
  return (
    <div className="history-slot" style={{ bottom: open.bottom }}>
      <HistoryPanel
        items={open.items}
        initialQuery={open.query}
        onClose={close}
        onPick={(item, run) => {
          setOpen(null);
          void props.record({
            action: 'ui.composer.history.pick',
            details: { via: run ? 'run' : 'insert', source: item.fromShell ? 'shell' : 'quorvane' },
          });
          const view = editor();
          if (!view) {
            if (run) props.pane.controller.send(`${item.command}\r`);
            props.pane.terminal.focus();
            return;
          }
          view.dispatch({
            changes: { from: 0, to: view.state.doc.length, insert: item.command },
            selection: { anchor: item.command.length },
          });
          view.focus();
          if (run) runScopeHandlers(view, new KeyboardEvent('keydown', { key: 'Enter' }), 'editor');
        }}
      />
    </div>
  );
}
