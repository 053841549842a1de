import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';
import { useStore } from 'zustand';
import { createStore, type StoreApi } from 'zustand/vanilla';
import { fitPanels, terminalFloor, type PanelNeed } from './panelFit';

interface PanelFitState {
  space: number;
  floor: number;
  panels: readonly PanelNeed[];
  widths: Map<string, number | null>;
}

interface PanelFit extends PanelFitState {
  setRoom(space: number, floor: number): void;
  open(id: string, want: number, min: number): void;
  resize(id: string, want: number, min: number): void;
  close(id: string): void;
  /** Counts an open panel as opened now, so the others give way to it. */
  raise(id: string): void;
}

function createPanelFit(space: number, floor: number): StoreApi<PanelFit> {
  let openings = 0;
  return createStore<PanelFit>()((set) => {
    const refit = (s: PanelFitState, next: Partial<PanelFitState>): Partial<PanelFitState> => {
      const merged = { ...s, ...next };
      return { ...next, widths: fitPanels(merged.space, merged.floor, merged.panels) };
    };
    return {
      space,
      floor,
      panels: [],
      widths: new Map(),
      setRoom: (space, floor) => set((s) => refit(s, { space, floor })),
      open: (id, want, min) =>
        set((s) =>
          refit(s, {
            panels: [...s.panels.filter((p) => p.id !== id), { id, want, min, opened: ++openings }],
          }),
        ),
      resize: (id, want, min) =>
        set((s) =>
          s.panels.some((p) => p.id === id && (p.want !== want || p.min !== min))
            ? refit(s, { panels: s.panels.map((p) => (p.id === id ? { ...p, want, min } : p)) })
            : s,
        ),
      close: (id) => set((s) => refit(s, { panels: s.panels.filter((p) => p.id !== id) })),
      raise: (id) =>
        set((s) =>
          s.panels.some((p) => p.id === id)
            ? refit(s, {
                panels: s.panels.map((p) => (p.id === id ? { ...p, opened: ++openings } : p)),
              })
            : s,
        ),
    };
  });
}

const Context = createContext<StoreApi<PanelFit> | null>(null);

/**
 * Fits the side panels of the main area to the window so the panes keep room for a usable
 * terminal at `fontSize`; the panels inside ask for their width with `usePanelWidth`.
 */
export function PanelFitProvider({
  fontSize,
  children,
}: {
  fontSize: number;
  children: ReactNode;
}) {
  const [store] = useState(() => createPanelFit(window.innerWidth, terminalFloor(fontSize)));
  useEffect(() => {
    const update = () => store.getState().setRoom(window.innerWidth, terminalFloor(fontSize));
    update();
    window.addEventListener('resize', update);
    return () => window.removeEventListener('resize', update);
  }, [store, fontSize]);
  return <Context.Provider value={store}>{children}</Context.Provider>;
}

const unfitted = createPanelFit(Infinity, 0);

/**
 * The width a side panel shows at, or null while it is folded to leave the panes their room.
 * A panel counts as opened when it mounts with `shown`, or when `shown` turns true; outside a
 * `PanelFitProvider` it always gets `want`.
 */
export function usePanelWidth(id: string, want: number, min: number, shown = true): number | null {
  const provided = useContext(Context);
  const store = provided ?? unfitted;
  const fitted = useStore(store, (s) => s.widths.get(id));
  useEffect(() => {
    if (!provided || !shown) return;
    provided.getState().open(id, want, min);
    return () => provided.getState().close(id);
    // Opening takes the width it has then; later widths only resize.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [provided, id, shown]);
  useEffect(() => {
    provided?.getState().resize(id, want, min);
  }, [provided, id, want, min]);
  return !provided || fitted === undefined ? want : fitted;
}

/** Whether an open panel is folded away to leave the panes their room. */
export function usePanelFolded(id: string): boolean {
  const store = useContext(Context) ?? unfitted;
  return useStore(store, (s) => s.widths.get(id) === null);
}

/** Brings an open panel forward, as if opened now (for a panel the keyboard asks for). */
export function usePanelRaise(): (id: string) => void {
  const provided = useContext(Context);
  return (id) => provided?.getState().raise(id);
}
