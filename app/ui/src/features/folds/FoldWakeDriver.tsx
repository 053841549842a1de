import { useEffect } from 'react';
import type { FoldClient } from '../../bridge/others';
import type { TerminalClient } from '../../bridge/terminal';
import { useApp } from '../app-store';
import { useTerminals, useWorkspaceStore } from '../workspace';
import type { WorkspaceState } from '../workspace';
import { refreshFoldForegrounds, runWakeups, typingPaneId } from './panes';

export const wakePassIntervalMs = 3000;

export interface WakeDriverOptions {
  folds: Pick<FoldClient, 'wakeups' | 'markWoken'>;
  getState: () => WorkspaceState;
  terminals: Pick<TerminalClient, 'write' | 'atPrompt'>;
  wakeups: boolean;
  typingPane?: () => string | null;
}

/**
 * A pass every 3 s: the members' foregrounds, then (when wake-ups are on) the wake-ups. A tick
 * while the last pass still runs does nothing, so slow answers never pile up typed lines.
 */
export function startWakeDriver(options: WakeDriverOptions): () => void {
  const { folds, getState, terminals, wakeups, typingPane = typingPaneId } = options;
  const write = (id: string, data: string) => terminals.write(id, data);
  const atPrompt = (id: string) => terminals.atPrompt(id);
  let running = false;
  const timer = setInterval(() => {
    if (running) return;
    running = true;
    void (async () => {
      try {
        await refreshFoldForegrounds(getState, atPrompt);
        if (wakeups) await runWakeups(folds, getState, write, typingPane);
      } catch {
        // The next tick starts afresh; a wake-up typed but not recorded is typed again then.
      } finally {
        running = false;
      }
    })();
  }, wakePassIntervalMs);
  return () => clearInterval(timer);
}

/** Wakes idle fold members that have work waiting; renders nothing. */
export function FoldWakeDriver({ folds }: { folds: WakeDriverOptions['folds'] }) {
  const store = useWorkspaceStore();
  const terminals = useTerminals();
  const wakeups = useApp((s) => s.settings.values['terminal.foldWakeups']) !== false;
  useEffect(() => {
    if (!terminals) return;
    return startWakeDriver({ folds, getState: store.getState, terminals, wakeups });
  }, [folds, store, terminals, wakeups]);
  return null;
}
