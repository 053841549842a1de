import { FitAddon } from '@xterm/addon-fit';
import { SearchAddon } from '@xterm/addon-search';
import { SerializeAddon } from '@xterm/addon-serialize';
import { Unicode11Addon } from '@xterm/addon-unicode11';
import { WebLinksAddon } from '@xterm/addon-web-links';
import { WebglAddon } from '@xterm/addon-webgl';
import { Terminal, type IDisposable } from '@xterm/xterm';
import '@xterm/xterm/css/xterm.css';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { uiEvents } from '../../lib/events';
import type { TerminalClient } from '../../bridge/terminal';
import { hasSoftwareGraphics } from '../../bridge/transport';
import type { Json, UiAuditRequest } from '../../bridge/types';
import { cutScrollback, settle, usableFolder, registerSerializer } from '../workspace';
import type { PaneActivity, PaneLaunch, RestoredPane } from '../workspace';
import { formattingLocale, useI18n, type Translate } from '../i18n';
import { terminalTheme } from '../theme';
import { openExternal } from '../viewer';
import {
  attachFolderDoubleClick,
  createFileCheck,
  registerPathLinks,
  type OpenHow,
} from '../links';
import { BlockOverlay } from './blocks/BlockOverlay';
import { BlocksBanner } from './blocks/BlocksBanner';
import { ComposerHost } from './composer/ComposerHost';
import { BlockMirror } from './blockMirror';
import { FindBar } from './FindBar';
import type { PaneHandle } from './paneHandle';
import { parseMark } from './marks';
import { terminalOptions } from './options';
import { cleanScrollback, dividerText, isPlainShell } from './restore';
import { afterVisibleStarts, startingVisible } from './startOrder';
import { SessionController, type SessionStatus } from './sessionController';
import { SteadyMarkers } from './steadyMarkers';
import './terminal.css';

export interface TerminalViewProps {
  paneId: string;
  launch: PaneLaunch;
  focused: boolean;
  /** On the screen; a hidden pane starts its shell after the visible ones. */
  visible?: boolean;
  restored: RestoredPane | null;
  api: TerminalClient;
  settings: Record<string, Json>;
  /** Changes whenever the theme's colours may have changed (mode, palette). */
  themeKey: string;
  record: (request: UiAuditRequest) => unknown;
  onTitle(title: string): void;
  onStatus(status: SessionStatus): void;
  onFocus(): void;
  onClose(): void;
  onActivity(patch: PaneActivity): void;
  onBell(attended: boolean): void;
  onRestoredStart(): void;
  /** A printed file path was activated. */
  onOpenFile?(path: string, how: OpenHow): void;
  /** Opens the help at an anchor. */
  onHelp?(anchor: string): void;
}

export const outputQuietMs = 1500;
export const launchInputFallbackMs = 3000;

function savedTime(savedAt: string, locale: string): string {
  const date = new Date(savedAt);
  if (Number.isNaN(date.getTime())) return savedAt;
  return new Intl.DateTimeFormat(formattingLocale(locale), {
    dateStyle: 'medium',
    timeStyle: 'short',
  }).format(date);
}

function statusText(status: SessionStatus, t: Translate): string | null {
  if (status.kind === 'failed') return t('terminal-failed', { reason: status.reason });
  if (status.kind !== 'exited') return null;
  return status.code === null ? t('terminal-ended') : t('terminal-exited', { code: status.code });
}

export function TerminalView(props: TerminalViewProps) {
  const { t, locale } = useI18n();
  const host = useRef<HTMLDivElement>(null);
  const latest = useRef(props);
  const i18n = useRef({ t, locale });
  useLayoutEffect(() => {
    latest.current = props;
    i18n.current = { t, locale };
  });
  const handle = useRef<(PaneHandle & { fit: FitAddon; search: SearchAddon }) | null>(null);
  const [status, setStatus] = useState<SessionStatus>({ kind: 'starting' });
  const [waiting, setWaiting] = useState<null | (() => void)>(null);
  const [finding, setFinding] = useState<{ search: SearchAddon; opened: number } | null>(null);
  const [pane, setPane] = useState<PaneHandle | null>(null);

  useEffect(() => {
    const el = host.current!;
    const p = () => latest.current;
    const term = new Terminal({
      allowProposedApi: true,
      macOptionIsMeta: true,
      rescaleOverlappingGlyphs: true,
      ...terminalOptions(p().settings),
      theme: terminalTheme(),
      linkHandler: {
        activate: (_e, uri) => void openExternal(uri, p().record),
      },
    });
    const fit = new FitAddon();
    const search = new SearchAddon({ highlightLimit: 2000 });
    const serialize = new SerializeAddon();
    term.loadAddon(fit);
    term.loadAddon(new Unicode11Addon());
    term.unicode.activeVersion = '11';
    term.loadAddon(search);
    term.loadAddon(serialize);
    term.loadAddon(new WebLinksAddon((_e, uri) => void openExternal(uri, p().record)));
    term.open(el);
    // On a software rasteriser (as under Xvfb) a WebGL context costs more than it saves, so it
    // counts as one that cannot be made.
    if (!hasSoftwareGraphics()) {
      try {
        const webgl = new WebglAddon();
        webgl.onContextLoss(() => webgl.dispose());
        term.loadAddon(webgl);
      } catch {
        // Without WebGL the default renderer stays.
      }
    }
    const refit = () => {
      try {
        fit.fit();
      } catch {
        // A hidden pane has no size to fit to.
      }
    };
    refit();

    const subs: IDisposable[] = [];
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const later = (fn: () => void, ms: number) => {
      const id = setTimeout(() => {
        timers.delete(id);
        fn();
      }, ms);
      timers.add(id);
      return id;
    };

    const anchors = new SteadyMarkers(term, (erase) => mirror.erase(erase));
    const mirror = new BlockMirror({
      marker: () => anchors.marker(),
      markerAt: (line) => anchors.markerAtLine(line),
      cursorColumn: () => term.buffer.active.cursorX,
    });
    for (const ident of [133, 633] as const) {
      subs.push(
        term.parser.registerOscHandler(ident, (data) => {
          const mark = parseMark(ident, data);
          if (mark) mirror.apply(mark);
          return true;
        }),
      );
    }
    // The branch of the shell's folder, asked anew at each prompt as the composer's chip is: a
    // block's branch is the one of the folder it started in, stale once the shell has left it.
    let branchAsked = '';
    let branchCwd: string | null = null;
    let branch: string | null = null;
    const askBranch = () => {
      const cwd = mirror.cwd;
      const key = `${mirror.prompts}\n${cwd ?? ''}`;
      if (key === branchAsked) return;
      branchAsked = key;
      if (cwd !== branchCwd) branch = null;
      branchCwd = cwd;
      if (cwd === null) return;
      p()
        .api.gitBranch(cwd)
        .then(
          (b) => (typeof b === 'string' && b !== '' ? b : null),
          () => null,
        )
        .then((b) => {
          if (branchAsked !== key || disposed) return;
          branch = b;
          p().onActivity({ branch });
        });
    };
    const report = () => {
      const running = mirror.running ?? mirror.reading;
      askBranch();
      p().onActivity({
        cwd: mirror.cwd,
        branch,
        running: running ? running.command : null,
        runningSince: running ? ('startedAt' in running ? running.startedAt : running.since) : null,
      });
    };
    const offMirror = mirror.subscribe(report);

    const controller = new SessionController(term, p().api, p().launch, {
      onStatus: (s) => {
        setStatus(s);
        p().onStatus(s);
      },
      onBlock: (e) => mirror.coreEvent(e),
      onSession: (id) => mirror.reset(id),
      onReplayStart: () => mirror.beginReplay(),
      onReplayed: (stored) => mirror.endReplay(stored),
      onInput: (data) => mirror.noteInput(data),
    });
    subs.push(
      registerPathLinks(term, {
        cwd: () => mirror.cwd ?? p().restored?.cwd ?? null,
        isFile: createFileCheck(p().api),
        onOpenFile: (path, how) => p().onOpenFile?.(path, how),
      }),
    );
    const offDoubleClick = attachFolderDoubleClick(el, {
      selection: () => term.getSelection(),
      cwd: () => mirror.cwd,
      atPrompt: () =>
        controller.status.kind === 'running' &&
        mirror.phase === 'input' &&
        term.buffer.active.type === 'normal',
      isDir: (path) => p().api.docIsDir(path),
      send: (data) => controller.send(data),
      clearSelection: () => term.clearSelection(),
      record: (request) => p().record(request),
    });
    subs.push({ dispose: offDoubleClick });

    handle.current = { terminal: term, mirror, controller, fit, search };
    el.quorvanePane = { terminal: term, mirror, controller };
    setPane(el.quorvanePane);

    subs.push(term.onTitleChange((title) => p().onTitle(title)));
    subs.push(
      term.onBell(() =>
        p().onBell(p().focused && document.visibilityState === 'visible' && document.hasFocus()),
      ),
    );
    let active = false;
    let quiet: ReturnType<typeof setTimeout> | null = null;
    subs.push(
      term.onWriteParsed(() => {
        if (!active) {
          active = true;
          p().onActivity({ outputActive: true });
        }
        if (quiet) clearTimeout(quiet);
        quiet = later(() => {
          active = false;
          p().onActivity({ outputActive: false });
        }, outputQuietMs);
      }),
    );
    if (term.textarea) {
      const onFocusIn = () => {
        if (!p().focused) p().onFocus();
      };
      term.textarea.addEventListener('focus', onFocusIn);
      subs.push({ dispose: () => term.textarea?.removeEventListener('focus', onFocusIn) });
    }

    // A pane at the bottom stays there through resizes, trims and new output. The widget's view
    // also moves when the browser clamps its scroll offset while the scroll area is being
    // resized; only a scroll the user made (wheel, scroll bar, keys) or asked for (block
    // navigation, find) takes the pane away from the bottom.
    let following = true;
    let gestureUntil = 0;
    let pointerHeld = false;
    let domScroll = false;
    const atBottom = () => term.buffer.active.viewportY >= term.buffer.active.baseY;
    const follow = () => {
      if (following && !atBottom()) term.scrollToBottom();
    };
    const gesture = () => {
      gestureUntil = performance.now() + 500;
    };
    const onPointerDown = () => {
      pointerHeld = true;
      gesture();
    };
    const onPointerUp = () => {
      if (!pointerHeld) return;
      pointerHeld = false;
      gesture();
    };
    const onViewportScroll = (e: Event) => {
      if (!(e.target as HTMLElement).classList?.contains('xterm-viewport')) return;
      domScroll = true;
      queueMicrotask(() => {
        domScroll = false;
      });
    };
    el.addEventListener('wheel', gesture, { capture: true, passive: true });
    el.addEventListener('touchmove', gesture, { capture: true, passive: true });
    el.addEventListener('pointerdown', onPointerDown, true);
    window.addEventListener('pointerup', onPointerUp, true);
    el.addEventListener('scroll', onViewportScroll, true);
    subs.push({
      dispose: () => {
        el.removeEventListener('wheel', gesture, true);
        el.removeEventListener('touchmove', gesture, true);
        el.removeEventListener('pointerdown', onPointerDown, true);
        window.removeEventListener('pointerup', onPointerUp, true);
        el.removeEventListener('scroll', onViewportScroll, true);
      },
    });
    subs.push(
      term.onScroll(() => {
        if (domScroll && !pointerHeld && performance.now() > gestureUntil) follow();
        else following = atBottom();
      }),
    );
    subs.push(term.onWriteParsed(follow));
    subs.push(term.onResize(follow));

    // The window's Copy (menu or Ctrl+Shift+C) copies the terminal's selection whenever the page
    // itself has no text selected: the editor enables Copy only when "beforecopy" is taken.
    const terminalCopy = () => {
      const page = document.getSelection();
      return term.hasSelection() && (!page || page.isCollapsed || page.toString() === '');
    };
    const onBeforeCopy = (e: Event) => {
      if (terminalCopy()) e.preventDefault();
    };
    const onCopy = (e: Event) => {
      const data = (e as ClipboardEvent).clipboardData;
      if (!data || !terminalCopy()) return;
      data.setData('text/plain', term.getSelection());
      e.preventDefault();
      e.stopPropagation();
    };
    const pane = el.parentElement;
    pane?.addEventListener('beforecopy', onBeforeCopy, true);
    pane?.addEventListener('copy', onCopy, true);
    subs.push({
      dispose: () => {
        pane?.removeEventListener('beforecopy', onBeforeCopy, true);
        pane?.removeEventListener('copy', onCopy, true);
      },
    });

    // The pane never scrolls as a whole: only xterm's own viewport does.
    const parent = el.parentElement;
    const onScroll = (e: Event) => {
      const target = e.target as HTMLElement;
      if (!(target instanceof HTMLElement) || !el.contains(target)) return;
      if (target.classList.contains('xterm-viewport')) return;
      target.scrollTop = 0;
      target.scrollLeft = 0;
    };
    parent?.addEventListener('scroll', onScroll, true);

    const observer = new ResizeObserver(() => refit());
    observer.observe(el);

    const unregister = registerSerializer(p().paneId, () =>
      serialize.serialize({ scrollback: 1000, excludeAltBuffer: true, excludeModes: true }),
    );

    // The launch's input is typed once the shell first waits for a command.
    let armed: (() => void) | null = null;
    const arm = () => {
      const input = p().launch.input;
      if (!input || input.trim() === '') return;
      let sent = false;
      const send = () => {
        if (sent) return;
        sent = true;
        off();
        clearTimeout(fallback);
        armed = null;
        controller.send(`${input}\r`);
      };
      const off = mirror.subscribe(() => {
        if (mirror.marksSeen && mirror.phase === 'input') send();
      });
      const fallback = later(() => {
        if (!mirror.marksSeen) send();
      }, launchInputFallbackMs);
      armed = () => {
        off();
        clearTimeout(fallback);
      };
    };

    let disposed = false;
    const startFresh = async (cwd?: string) => {
      arm();
      await controller.start(cwd);
    };

    const restore = async (saved: RestoredPane) => {
      let reason: 'gone' | 'none' = 'none';
      if (saved.session) {
        const ok = await controller.attach(saved.session);
        settle(saved.session);
        if (disposed) return;
        if (ok) {
          p().onRestoredStart();
          void p().record({
            action: 'ui.terminal.reattach',
            targetType: 'pane',
            targetId: p().paneId,
          });
          return;
        }
        reason = 'gone';
      }
      const { text, dropped } = cleanScrollback(cutScrollback(saved.scrollback));
      const { t: tr, locale: loc } = i18n.current;
      controller.writeReplayed(text);
      term.write(dividerText(tr('restored-divider', { time: savedTime(saved.savedAt, loc) })));
      const begin = async (auto: boolean) => {
        setWaiting(null);
        let folder: string | undefined;
        if (usableFolder(saved.cwd)) {
          const isDir = await p()
            .api.docIsDir(saved.cwd)
            .catch(() => false);
          if (isDir) folder = saved.cwd;
        }
        if (disposed) return;
        p().onRestoredStart();
        void p().record({
          action: 'ui.terminal.restore',
          targetType: 'pane',
          targetId: p().paneId,
          details: {
            auto,
            folder: folder !== undefined ? 'last' : 'profile',
            dividers: dropped,
            session: reason,
          },
        });
        await startFresh(folder);
      };
      if (isPlainShell(p().launch)) {
        await begin(true);
        return;
      }
      let started = false;
      const go = () => {
        if (started) return;
        started = true;
        keys.dispose();
        void begin(false);
      };
      const keys = term.onData((data) => {
        if (data.includes('\r')) go();
      });
      subs.push(keys);
      setWaiting(() => go);
    };

    const saved = p().restored;
    const launchShell = () => (saved ? restore(saved) : startFresh());
    // A visible pane's start lasts until its shell marks a prompt: hidden panes' shells wait for it.
    const prompted = () =>
      new Promise<void>((resolve) => {
        const check = () => {
          if (mirror.phase !== 'input') return;
          off();
          resolve();
        };
        const off = mirror.subscribe(check);
        subs.push({ dispose: off });
        check();
      });
    if (p().visible !== false) startingVisible(launchShell().then(prompted));
    else
      void afterVisibleStarts().then(() => {
        if (!disposed) void launchShell();
      });
    if (p().focused) term.focus();

    return () => {
      disposed = true;
      parent?.removeEventListener('scroll', onScroll, true);
      observer.disconnect();
      for (const s of subs) s.dispose();
      offMirror();
      armed?.();
      for (const id of timers) clearTimeout(id);
      unregister();
      controller.dispose();
      mirror.dispose();
      anchors.dispose();
      handle.current = null;
      delete el.quorvanePane;
      term.dispose();
    };
  }, []);

  // Settings apply to the live terminal.
  useEffect(() => {
    const h = handle.current;
    if (!h) return;
    const next = terminalOptions(props.settings);
    for (const [key, value] of Object.entries(next)) {
      const options = h.terminal.options as Record<string, unknown>;
      if (options[key] !== value) options[key] = value;
    }
    try {
      h.fit.fit();
    } catch {
      // Hidden.
    }
  }, [props.settings]);

  // The theme's tokens are repainted after the store changes: read them on the next turn.
  useEffect(() => {
    const apply = () => {
      if (handle.current) handle.current.terminal.options.theme = terminalTheme();
    };
    const id = setTimeout(apply, 0);
    const media =
      typeof matchMedia === 'function' ? matchMedia('(prefers-color-scheme: dark)') : null;
    const onMedia = () => setTimeout(apply, 0);
    media?.addEventListener('change', onMedia);
    return () => {
      clearTimeout(id);
      media?.removeEventListener('change', onMedia);
    };
  }, [props.themeKey]);

  useEffect(() => {
    if (props.focused) handle.current?.terminal.focus();
  }, [props.focused]);

  useEffect(() => {
    const onFind = () => {
      const h = handle.current;
      if (!latest.current.focused || !h) return;
      // Asking again while the bar is open brings the focus back to its field.
      setFinding((f) => ({ search: h.search, opened: (f?.opened ?? 0) + 1 }));
      void latest.current.record({
        action: 'ui.find.open',
        targetType: 'pane',
        targetId: latest.current.paneId,
      });
    };
    window.addEventListener(uiEvents.find, onFind);
    return () => window.removeEventListener(uiEvents.find, onFind);
  }, []);

  const bar = statusText(status, t);
  const session = status.kind === 'running' ? status.info : null;
  return (
    <div className="term" data-status={status.kind}>
      {finding && (
        <FindBar
          search={finding.search}
          opened={finding.opened}
          onClose={(searched) => {
            setFinding(null);
            // The search shows its active match as the terminal's selection.
            if (searched) handle.current?.terminal.clearSelection();
            handle.current?.terminal.focus();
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
          <button
            type="button"
            className="btn"
            onClick={() => void handle.current?.controller.restart()}
          >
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
