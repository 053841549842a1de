import type { Terminal } from '@xterm/xterm';
import {
  useEffect,
  useLayoutEffect,
  useRef,
  useState,
  type MouseEvent,
  type ReactNode,
} from 'react';
import { uiEvents } from '../../../lib/events';
import type { UiAuditRequest } from '../../../bridge/types';
import { useI18n } from '../../i18n';
import { blockText, scrollToBlock, type BlockMirror, type MirroredBlock } from '../blockMirror';
import { canRerun, createBlockActions, type BlockApi } from './actions';
import { keepFocus, NoticeCard } from '../../updates';
import { BlockBar } from './BlockBar';
import { writeClipboard } from './clipboard';
import {
  clampRows,
  crowdedBars,
  layoutBlocks,
  textUnder,
  type OverlayLayout,
  type ViewLines,
} from './layout';
import {
  clickMode,
  clickSelect,
  emptySelection,
  keepExisting,
  navigate,
  type Selection,
} from './selection';
import { blockStatus } from './status';
import './blocks.css';

export interface BlockOverlayProps {
  terminal: Terminal;
  mirror: BlockMirror;
  /** The pane's running session, or null. */
  sessionId: string | null;
  focused: boolean;
  highlightCommands: boolean;
  api: BlockApi;
  record(request: UiAuditRequest): unknown;
}

const cursorLine = (term: Terminal) => term.buffer.active.baseY + term.buffer.active.cursorY;

function textEnd(term: Terminal, line: number): number {
  const l = term.buffer.active.getLine(line);
  if (!l) return 0;
  for (let x = Math.min(l.length, term.cols) - 1; x >= 0; x--) {
    const chars = l.getCell(x)?.getChars() ?? '';
    if (chars.trim() !== '') return x + 1;
  }
  return 0;
}

const sameLayout = (a: OverlayLayout | null, b: OverlayLayout | null) =>
  JSON.stringify(a) === JSON.stringify(b);

/** What the selection looks like from outside (tests, the composer): the selected keys. */
declare global {
  interface HTMLElement {
    quorvaneBlocks?: { selection(): string[] };
  }
}

/**
 * The blocks of one pane drawn over its terminal: a stripe beside each block, a tint over the
 * selected ones, a highlight of command lines and a bar at the top of each block.
 */
export function BlockOverlay(props: BlockOverlayProps) {
  const { terminal, mirror } = props;
  const { t, locale } = useI18n();
  const root = useRef<HTMLDivElement>(null);
  const latest = useRef(props);
  useLayoutEffect(() => {
    latest.current = props;
  });
  const [layout, setLayout] = useState<OverlayLayout | null>(null);
  const layoutRef = useRef(layout);
  useLayoutEffect(() => {
    layoutRef.current = layout;
  });
  // The block the pointer is on (its stripe, its bar, or the row its crowded bar belongs to),
  // and the block whose bar holds the keyboard focus.
  const [pointed, setPointed] = useState<string | null>(null);
  const [focusedBar, setFocusedBar] = useState<string | null>(null);
  const [selection, setSelection] = useState<Selection>(emptySelection);
  const selectionRef = useRef(selection);
  useLayoutEffect(() => {
    selectionRef.current = selection;
  });
  const [renaming, setRenaming] = useState<string | null>(null);
  const [refusal, setRefusal] = useState<string | null>(null);
  const [version, setVersion] = useState(0);
  const [now, setNow] = useState(() => Date.now());

  const actions = createBlockActions({
    api: props.api,
    mirror,
    sessionId: () => props.sessionId,
    bracketedPaste: () => terminal.modes.bracketedPasteMode,
    screenText: (b) =>
      blockText(b, cursorLine(terminal), (line) =>
        (terminal.buffer.active.getLine(line)?.translateToString(true) ?? '').trimEnd(),
      ),
    clipboard: writeClipboard,
    record: (r) => props.record(r),
    t: () => t,
    focus: () => terminal.focus(),
    refused: setRefusal,
  });

  // One layout per animation frame, however many renders, scrolls and block changes arrive.
  useEffect(() => {
    let frame = 0;
    const compute = () => {
      frame = 0;
      mirror.prune();
      const parent = root.current?.parentElement;
      const screen = terminal.element?.querySelector('.xterm-screen');
      if (!parent || !screen) return;
      // Positions inside the parent start at its padding box, inside its border.
      const box = parent.getBoundingClientRect();
      const outer = { top: box.top + parent.clientTop, left: box.left + parent.clientLeft };
      const rect = screen.getBoundingClientRect();
      const buf = terminal.buffer.active;
      const view: ViewLines = {
        viewportY: buf.viewportY,
        rows: terminal.rows,
        cols: terminal.cols,
        cursorLine: cursorLine(terminal),
        textEnd: (line) => textEnd(terminal, line),
      };
      // The pane's tool buttons float over the screen's top-right corner. Over text they would
      // hide it, so there they stay out of sight unless the pointer or the keyboard is on them;
      // elsewhere bars stop short of them.
      const toolsEl = parent.closest('.pane')?.querySelector<HTMLElement>('.pane__tools');
      const tools = toolsEl?.getBoundingClientRect();
      let toolsShown = false;
      if (toolsEl && tools && tools.width > 0 && terminal.rows > 0 && rect.height > 0) {
        const cellH = rect.height / terminal.rows;
        const cellW = rect.width / Math.max(1, terminal.cols);
        const crowded = textUnder(
          view,
          Math.floor((tools.top - rect.top) / cellH),
          Math.ceil((tools.bottom - rect.top) / cellH) - 1,
          Math.floor((tools.left - rect.left) / cellW),
        );
        toolsEl.toggleAttribute('data-crowded', crowded);
        toolsShown = !crowded;
      }
      // A full-screen program owns the whole screen: no block is on it.
      if (buf.type === 'alternate') {
        setLayout(null);
        return;
      }
      const next = layoutBlocks(mirror.blocks, view, {
        top: rect.top - outer.top,
        left: rect.left - outer.left,
        width: rect.width,
        height: rect.height,
      });
      if (next && tools && toolsShown) {
        next.corner = { bottom: tools.bottom - outer.top, left: tools.left - outer.left };
      }
      const keys = mirror.blocks.map((b) => b.key);
      setSelection((s) => keepExisting(s, keys));
      setLayout((prev) => (sameLayout(prev, next) ? prev : next));
    };
    const schedule = () => {
      if (frame === 0) frame = requestAnimationFrame(compute);
    };
    const offMirror = mirror.subscribe(() => {
      setVersion((v) => v + 1);
      schedule();
    });
    const subs = [
      terminal.onRender(schedule),
      terminal.onScroll(schedule),
      terminal.onResize(schedule),
      terminal.buffer.onBufferChange(schedule),
      terminal.onData(() => {
        if (selectionRef.current.keys.size > 0) setSelection(emptySelection);
      }),
    ];
    // The composer takes printable keys before xterm.js turns them into data: typing still
    // counts as input to the terminal.
    const onKey = (e: KeyboardEvent) => {
      if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && selectionRef.current.keys.size > 0)
        setSelection(emptySelection);
    };
    terminal.element?.addEventListener('keydown', onKey, true);
    subs.push({ dispose: () => terminal.element?.removeEventListener('keydown', onKey, true) });
    const observer = new ResizeObserver(schedule);
    if (root.current?.parentElement) observer.observe(root.current.parentElement);
    const screen = terminal.element?.querySelector('.xterm-screen');
    if (screen) observer.observe(screen);
    schedule();
    return () => {
      if (frame !== 0) cancelAnimationFrame(frame);
      offMirror();
      for (const s of subs) s.dispose();
      observer.disconnect();
    };
  }, [terminal, mirror]);

  useEffect(() => {
    const parent = root.current?.parentElement;
    if (!parent) return;
    const onMove = (e: PointerEvent) => {
      const l = layoutRef.current;
      const target = e.target instanceof Element ? e.target.closest('[data-block]') : null;
      let key = target && parent.contains(target) ? target.getAttribute('data-block') : null;
      if (key === null && l && l.cellHeight > 0) {
        const box = parent.getBoundingClientRect();
        const row = Math.floor(
          (e.clientY - box.top - parent.clientTop - l.frame.top) / l.cellHeight,
        );
        key = crowdedBars(l).find((c) => c.row === row)?.key ?? null;
      }
      setPointed(key);
    };
    const onLeave = () => setPointed(null);
    parent.addEventListener('pointermove', onMove);
    parent.addEventListener('pointerleave', onLeave);
    return () => {
      parent.removeEventListener('pointermove', onMove);
      parent.removeEventListener('pointerleave', onLeave);
    };
  }, []);

  // Durations of running blocks advance once a second.
  const anyRunning = mirror.blocks.some((b) => b.state === 'running');
  useEffect(() => {
    if (!anyRunning) return;
    const id = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(id);
  }, [anyRunning]);

  useEffect(() => {
    const onNav = (e: Event) => {
      if (!latest.current.focused) return;
      const dir = (e as CustomEvent<{ dir?: number }>).detail?.dir;
      if (dir !== 1 && dir !== -1) return;
      mirror.prune();
      const keys = mirror.blocks.map((b) => b.key);
      const next = navigate(selectionRef.current, keys, dir);
      setSelection(next);
      const target = mirror.blocks.find((b) => b.key === next.anchor);
      if (target) {
        scrollToBlock(target, cursorLine(terminal), (line) =>
          terminal.scrollToLine(Math.min(line, terminal.buffer.active.baseY)),
        );
      }
    };
    window.addEventListener(uiEvents.blockNav, onNav);
    return () => window.removeEventListener(uiEvents.blockNav, onNav);
  }, [terminal, mirror]);

  useEffect(() => {
    const el = root.current;
    if (!el) return;
    el.quorvaneBlocks = { selection: () => [...selectionRef.current.keys] };
    return () => {
      delete el.quorvaneBlocks;
    };
  }, []);

  const byKey = new Map(mirror.blocks.map((b) => [b.key, b]));
  const order = mirror.blocks.map((b) => b.key);
  const select = (b: MirroredBlock, e: MouseEvent) => {
    setSelection((s) => clickSelect(s, order, b.key, clickMode(e)));
    terminal.focus();
  };

  const bar = (
    b: MirroredBlock,
    row: number,
    column: number,
    sticky: boolean,
    l: OverlayLayout,
    over = false,
  ) => {
    const top = l.frame.top + row * l.cellHeight;
    const left = l.frame.left + column * l.cellWidth;
    const right =
      l.corner && top < l.corner.bottom
        ? Math.min(l.frame.left + l.frame.width, l.corner.left - 4)
        : l.frame.left + l.frame.width;
    const width = right - left;
    if (width < l.cellWidth * 2) return null;
    return (
      <div
        key={`${sticky ? 'sticky' : 'bar'}:${b.key}`}
        className="blocks__bar-slot"
        data-block={b.key}
        data-over={over || undefined}
        style={{ top, left, width, height: l.cellHeight }}
        onFocus={() => setFocusedBar(b.key)}
        onBlur={(e) => {
          if (!e.currentTarget.contains(e.relatedTarget as Node | null)) setFocusedBar(null);
        }}
      >
        <BlockBar
          block={b}
          t={t}
          locale={locale}
          now={now}
          sticky={sticky}
          renaming={renaming === b.key}
          rerunAllowed={canRerun(b, mirror, props.sessionId, terminal.modes.bracketedPasteMode)}
          onSelect={(e) => select(b, e)}
          onStartRename={() => setRenaming(b.key)}
          onRenameDone={(value) => {
            setRenaming(null);
            void actions.rename(b, value);
          }}
          onCopyOutput={() => void actions.copyOutput(b, selection)}
          onCopyCommand={() => void actions.copyCommand(b)}
          onRerun={() => void actions.rerun(b)}
          onBookmark={() => void actions.toggleBookmark(b)}
        />
      </div>
    );
  };

  const parts: ReactNode[] = [];
  if (layout) {
    const { frame, cellHeight, rows } = layout;
    const span = (from: number, to: number) => ({
      top: frame.top + from * cellHeight,
      height: (to - from + 1) * cellHeight,
    });
    let stickyDone = false;
    for (const l of layout.blocks) {
      const b = byKey.get(l.key);
      if (!b) continue;
      const visible = clampRows(l.topRow, l.bottomRow, rows);
      if (!visible) continue;
      const cmd = l.commandRows && clampRows(l.commandRows.from, l.commandRows.to, rows);
      if (props.highlightCommands && cmd) {
        parts.push(
          <div
            key={`cmd:${l.key}`}
            className="blocks__command"
            data-block={l.key}
            data-cut={cmd.cut || undefined}
            style={{ ...span(cmd.from, cmd.to), left: frame.left, width: frame.width }}
          />,
        );
      }
      const selected = selection.keys.has(l.key);
      if (selected) {
        parts.push(
          <div
            key={`tint:${l.key}`}
            className="blocks__tint"
            data-block={l.key}
            style={{ ...span(visible.from, visible.to), left: frame.left, width: frame.width }}
          />,
        );
      }
      const command = b.command === '' ? t('block-command-unknown') : b.command;
      parts.push(
        <button
          key={`stripe:${l.key}`}
          type="button"
          className="blocks__stripe"
          data-status={blockStatus(b)}
          data-selected={selected || undefined}
          data-block={l.key}
          aria-label={t('block-select', { command })}
          aria-pressed={selected}
          style={{ ...span(visible.from, visible.to), left: Math.max(0, frame.left - 7) }}
          onMouseDown={(e) => e.preventDefault()}
          onClick={(e) => select(b, e)}
        />,
      );
      if (l.barAt) parts.push(bar(b, l.barAt.row, l.barAt.column, false, layout));
      if (l.sticky && !stickyDone) {
        stickyDone = true;
        if (layout.stickyColumn !== null) parts.push(bar(b, 0, layout.stickyColumn, true, layout));
      }
    }
    const onBlock = (key: string) =>
      key === pointed ||
      key === focusedBar ||
      (selection.keys.has(key) && selection.anchor === key);
    for (const c of crowdedBars(layout)) {
      const b = byKey.get(c.key);
      if (b && onBlock(c.key)) parts.push(bar(b, c.row, 0, c.sticky, layout, true));
    }
  }
  return (
    <div ref={root} className="blocks" data-version={version}>
      {parts}
      {refusal !== null && (
        <NoticeCard kind="failed" icon="bell" title={t('block-rerun-refused')} text={refusal}>
          <button
            type="button"
            className="btn btn--primary"
            onMouseDown={keepFocus}
            onClick={() => setRefusal(null)}
          >
            {t('blocks-dismiss')}
          </button>
        </NoticeCard>
      )}
    </div>
  );
}
