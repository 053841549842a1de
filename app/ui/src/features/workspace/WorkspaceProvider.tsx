import { createContext, useContext, type ReactNode } from 'react';
import { useStore } from 'zustand';
import type { TerminalClient } from '../../bridge/terminal';
import type { WorkspaceState, WorkspaceStore } from './store';

interface WorkspaceValue {
  store: WorkspaceStore;
  terminals: TerminalClient | null;
}

const WorkspaceContext = createContext<WorkspaceValue | null>(null);
const outside = 'workspace hooks must be used inside <WorkspaceProvider>';

export function WorkspaceProvider({
  store,
  terminals,
  children,
}: WorkspaceValue & { children: ReactNode }) {
  return (
    <WorkspaceContext.Provider value={{ store, terminals }}>{children}</WorkspaceContext.Provider>
  );
}

function useValue(): WorkspaceValue {
  const value = useContext(WorkspaceContext);
  if (!value) throw new Error(outside);
  return value;
}

export function useWorkspaceStore(): WorkspaceStore {
  return useValue().store;
}

export function useWorkspace<T>(selector: (state: WorkspaceState) => T): T {
  return useStore(useValue().store, selector);
}

export function useTerminals(): TerminalClient | null {
  return useValue().terminals;
}
