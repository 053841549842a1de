import { FitAddon } from '@xterm/addon-fit';
import { SearchAddon } from '@xterm/addon-search';
import { SerializeAddon } from '@xterm/addon-serialize';
import { Unicode11Addon } from '@xterm/addon-unicode11';
import { WebLinksAddon } from '@xterm/addon-web-links';
import { WebglAddon } from '@xterm/addon-webgl';
import { Terminal, type IDisposable } from '@xterm/xterm';
import { uiEvents } from '../../lib/events';
import type { TerminalClient } from '../../bridge/terminal';
import { hasSoftwareGraphics } from '../../bridge/transport';
import type { Json, UiAuditRequest } from '../../bridge/types';
import { cutScrollback, settle, usableFolder, registerSerializer } from '../workspace';
import type { PaneActivity, PaneLaunch, RestoredPane } from '../workspace';
import { formattingLocale, type Translate } from '../i18n';
import { terminalTheme } from '../theme';
import { openExternal } from '../viewer';
import {
  attachFolderDoubleClick,
  createFileCheck,
  registerPathLinks,
  type OpenHow,
} from '../links';
import { BlockMirror } from './blockMirror';
import type { PaneHandle } from './paneHandle';
import { parseMark } from './marks';
import { terminalOptions } from './options';
import { cleanScrollback, dividerText, isPlainShell } from './restore';
import { afterVisibleStarts, startingVisible } from './startOrder';
import { SessionController, type SessionStatus } from './sessionController';
import { SteadyMarkers } from './steadyMarkers';

export interface PaneTerminalProps {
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
  t: Translate;
  locale: string;
  record: (request: UiAuditRequest) => unknown;
  onTitle(title: string): void;
  onStatus(status: SessionStatus): void;
  onFocus(): void;
  onActivity(patch: PaneActivity): void;
  onBell(attended: boolean): void;
  onRestoredStart(): void;
  /** A printed file path was activated. */
  onOpenFile?(path: string, how: OpenHow): void;
  /** A restored pane waits for Enter or `start` before its shell starts; null once it has. */
  onWaiting(start: (() => void) | null): void;
  /** The window asked for the find bar while this pane has the focus. */
  onFind(): void;
}

export const outputQuietMs = 1500;
export const launchInputFallbackMs = 3000;
/** How long after its pane a terminal ends, so the timer it set as it opened has run. */
const terminalEndDelayMs = 50;

function savedTime(savedAt: string, locale: string): string {
  const date = new Date(savedAt);
  if (Number.isNaN(date.getTime())) return savedAt;
  return new Intl.DateTimeFormat(formattingLocale(locale), {
    dateStyle: 'medium',
    timeStyle: 'short',
  }).format(date);
}

/**
 * A pane's terminal: the xterm.js widget and its add-ons, the block mirror, the session it runs
 * and every listener on them. Made once for its element; every callback reads the props given
 * last to `update`.
 */
export class PaneTerminal implements PaneHandle {
  readonly terminal: Terminal;
  readonly mirror: BlockMirror;
  readonly controller: SessionController;
  readonly search: SearchAddon;

  private props: PaneTerminalProps;
  private readonly el: HTMLElement;
  private readonly fitAddon: FitAddon;
  private readonly anchors: SteadyMarkers;
  private readonly subs: IDisposable[] = [];
  private readonly timers = new Set<ReturnType<typeof setTimeout>>();
  private themeTimer: ReturnType<typeof setTimeout> | null = null;
  private disposed = false;
  // Undoes the launch's input while it still waits for the first prompt.
  private armed: (() => void) | null = null;
  // The branch of the shell's folder, asked anew at each prompt as the composer's chip is: a
  // block's branch is the one of the folder it started in, stale once the shell has left it.
  private branchAsked = '';
  private branchCwd: string | null = null;
  private branch: string | null = null;

  constructor(el: HTMLElement, props: PaneTerminalProps) {
    this.el = el;
    this.props = props;
    const p = () => this.props;
    const term = new Terminal({
      allowProposedApi: true,
      macOptionIsMeta: true,
      rescaleOverlappingGlyphs: true,
      ...terminalOptions(props.settings),
      theme: terminalTheme(),
      linkHandler: {
        activate: (_e, uri) => void openExternal(uri, p().record),
      },
    });
    this.terminal = term;
    this.fitAddon = new FitAddon();
    this.search = new SearchAddon({ highlightLimit: 2000 });
    const serialize = new SerializeAddon();
    term.loadAddon(this.fitAddon);
    term.loadAddon(new Unicode11Addon());
    term.unicode.activeVersion = '11';
    term.loadAddon(this.search);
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
    this.refit();

    const anchors = new SteadyMarkers(term, (erase) => mirror.erase(erase));
    this.anchors = anchors;
    const mirror = new BlockMirror({
      marker: () => anchors.marker(),
      markerAt: (line) => anchors.markerAtLine(line),
      cursorColumn: () => term.buffer.active.cursorX,
    });
    this.mirror = mirror;
    for (const ident of [133, 633] as const) {
      this.subs.push(
        term.parser.registerOscHandler(ident, (data) => {
          const mark = parseMark(ident, data);
          if (mark) mirror.apply(mark);
          return true;
        }),
      );
    }
    const offMirror = mirror.subscribe(() => this.report());
    this.subs.push({ dispose: offMirror });

    const controller = new SessionController(term, props.api, props.launch, {
      onStatus: (s) => p().onStatus(s),
      onBlock: (e) => mirror.coreEvent(e),
      onSession: (id) => mirror.reset(id),
      onReplayStart: () => mirror.beginReplay(),
      onReplayed: (stored) => mirror.endReplay(stored),
      onInput: (data) => mirror.noteInput(data),
    });
    this.controller = controller;
    this.subs.push(
      registerPathLinks(term, {
        cwd: () => mirror.cwd ?? p().restored?.cwd ?? null,
        isFile: createFileCheck(props.api),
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
    this.subs.push({ dispose: offDoubleClick });
    el.quorvanePane = { terminal: term, mirror, controller };

    this.subs.push(term.onTitleChange((title) => p().onTitle(title)));
    this.subs.push(
      term.onBell(() =>
        p().onBell(p().focused && document.visibilityState === 'visible' && document.hasFocus()),
      ),
    );
    this.watchOutput();
    if (term.textarea) {
      const onFocusIn = () => {
        if (!p().focused) p().onFocus();
      };
      term.textarea.addEventListener('focus', onFocusIn);
      this.subs.push({ dispose: () => term.textarea?.removeEventListener('focus', onFocusIn) });
    }
    this.followBottom();
    this.copySelection();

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
    this.subs.push({ dispose: () => parent?.removeEventListener('scroll', onScroll, true) });

    const observer = new ResizeObserver(() => this.refit());
    observer.observe(el);
    this.subs.push({ dispose: () => observer.disconnect() });

    const unregister = registerSerializer(props.paneId, () =>
      serialize.serialize({ scrollback: 1000, excludeAltBuffer: true, excludeModes: true }),
    );
    this.subs.push({ dispose: unregister });

    const saved = props.restored;
    const launchShell = () => (saved ? this.restore(saved) : this.startFresh());
    // A visible pane's start lasts until its shell marks a prompt: hidden panes' shells wait for it.
    const prompted = () =>
      new Promise<void>((resolve) => {
        const check = () => {
          if (mirror.phase !== 'input') return;
          off();
          resolve();
        };
        const off = mirror.subscribe(check);
        this.subs.push({ dispose: off });
        check();
      });
    if (props.visible !== false) startingVisible(launchShell().then(prompted));
    else
      void afterVisibleStarts().then(() => {
        if (!this.disposed) void launchShell();
      });
    if (props.focused) term.focus();

    // The theme's tokens are repainted after the store changes: read them on the next turn.
    this.themeTimer = this.later(() => this.applyTheme(), 0);
    const media =
      typeof matchMedia === 'function' ? matchMedia('(prefers-color-scheme: dark)') : null;
    const onMedia = () => this.later(() => this.applyTheme(), 0);
    media?.addEventListener('change', onMedia);
    this.subs.push({ dispose: () => media?.removeEventListener('change', onMedia) });

    const onFind = () => {
      if (!p().focused) return;
      p().onFind();
      void p().record({ action: 'ui.find.open', targetType: 'pane', targetId: p().paneId });
    };
    window.addEventListener(uiEvents.find, onFind);
    this.subs.push({ dispose: () => window.removeEventListener(uiEvents.find, onFind) });
  }

  /** Takes the host's current props: settings and theme apply to the live terminal. */
  update(props: PaneTerminalProps): void {
    const before = this.props;
    this.props = props;
    if (this.disposed) return;
    if (props.settings !== before.settings) {
      const options = this.terminal.options as Record<string, unknown>;
      for (const [key, value] of Object.entries(terminalOptions(props.settings))) {
        if (options[key] !== value) options[key] = value;
      }
      this.refit();
    }
    if (props.themeKey !== before.themeKey) {
      if (this.themeTimer !== null) this.cancel(this.themeTimer);
      this.themeTimer = this.later(() => this.applyTheme(), 0);
    }
    if (props.focused && !before.focused) this.terminal.focus();
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    for (const s of this.subs) s.dispose();
    this.armed?.();
    for (const id of this.timers) clearTimeout(id);
    this.timers.clear();
    this.controller.dispose();
    this.mirror.dispose();
    this.anchors.dispose();
    delete this.el.quorvanePane;
    // xterm.js sizes its viewport in a timer it sets as it opens, and that timer throws once the
    // terminal is gone: a pane closed right after it opened (a new tab a shortcut closes at once)
    // ends its terminal after that timer is due.
    const term = this.terminal;
    setTimeout(() => term.dispose(), terminalEndDelayMs);
  }

  private later(fn: () => void, ms: number): ReturnType<typeof setTimeout> {
    const id = setTimeout(() => {
      this.timers.delete(id);
      fn();
    }, ms);
    this.timers.add(id);
    return id;
  }

  private cancel(id: ReturnType<typeof setTimeout>): void {
    clearTimeout(id);
    this.timers.delete(id);
  }

  private refit(): void {
    try {
      this.fitAddon.fit();
    } catch {
      // A hidden pane has no size to fit to.
    }
  }

  private applyTheme(): void {
    this.themeTimer = null;
    this.terminal.options.theme = terminalTheme();
  }

  private askBranch(): void {
    const cwd = this.mirror.cwd;
    const key = `${this.mirror.prompts}\n${cwd ?? ''}`;
    if (key === this.branchAsked) return;
    this.branchAsked = key;
    if (cwd !== this.branchCwd) this.branch = null;
    this.branchCwd = cwd;
    if (cwd === null) return;
    this.props.api
      .gitBranch(cwd)
      .then(
        (b) => (typeof b === 'string' && b !== '' ? b : null),
        () => null,
      )
      .then((b) => {
        if (this.branchAsked !== key || this.disposed) return;
        this.branch = b;
        this.props.onActivity({ branch: b });
      });
  }

  private report(): void {
    const mirror = this.mirror;
    const running = mirror.running ?? mirror.reading;
    this.askBranch();
    this.props.onActivity({
      cwd: mirror.cwd,
      branch: this.branch,
      running: running ? running.command : null,
      runningSince: running ? ('startedAt' in running ? running.startedAt : running.since) : null,
    });
  }

  private watchOutput(): void {
    let active = false;
    let quiet: ReturnType<typeof setTimeout> | null = null;
    this.subs.push(
      this.terminal.onWriteParsed(() => {
        if (!active) {
          active = true;
          this.props.onActivity({ outputActive: true });
        }
        if (quiet) this.cancel(quiet);
        quiet = this.later(() => {
          active = false;
          this.props.onActivity({ outputActive: false });
        }, outputQuietMs);
      }),
    );
  }

  /**
   * A pane at the bottom stays there through resizes, trims and new output. The widget's view
   * also moves when the browser clamps its scroll offset while the scroll area is being
   * resized (as when `clear` erases the scrollback during output), without a scroll event of
   * its own; only a scroll the user made (wheel, scroll bar, keys) or asked for (block
   * navigation, find) takes the pane away from the bottom.
   */
  private followBottom(): void {
    const { el, terminal: term } = this;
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
    // Around the widget's own handler of its viewport's scroll: before it (capturing on the
    // pane) and after it (on the viewport, listened to after the widget). The page runs
    // microtasks between listeners, so a microtask would come before the widget's handler.
    const viewport = el.querySelector('.xterm-viewport');
    const onViewportScroll = (e: Event) => {
      if (e.target === viewport) domScroll = true;
    };
    const afterViewportScroll = () => {
      domScroll = false;
      // A view the widget moved without telling goes back down.
      if (!pointerHeld && performance.now() > gestureUntil) follow();
    };
    el.addEventListener('wheel', gesture, { capture: true, passive: true });
    el.addEventListener('touchmove', gesture, { capture: true, passive: true });
    el.addEventListener('pointerdown', onPointerDown, true);
    window.addEventListener('pointerup', onPointerUp, true);
    el.addEventListener('scroll', onViewportScroll, true);
    viewport?.addEventListener('scroll', afterViewportScroll);
    this.subs.push({
      dispose: () => {
        viewport?.removeEventListener('scroll', afterViewportScroll);
        el.removeEventListener('wheel', gesture, true);
        el.removeEventListener('touchmove', gesture, true);
        el.removeEventListener('pointerdown', onPointerDown, true);
        window.removeEventListener('pointerup', onPointerUp, true);
        el.removeEventListener('scroll', onViewportScroll, true);
      },
    });
    this.subs.push(
      term.onScroll(() => {
        if (domScroll && !pointerHeld && performance.now() > gestureUntil) follow();
        else following = atBottom();
      }),
    );
    this.subs.push(term.onWriteParsed(follow));
    this.subs.push(term.onResize(follow));
  }

  /**
   * The window's Copy (menu or Ctrl+Shift+C) copies the terminal's selection whenever the page
   * itself has no text selected: the editor enables Copy only when "beforecopy" is taken.
   */
  private copySelection(): void {
    const term = this.terminal;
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
    const pane = this.el.parentElement;
    pane?.addEventListener('beforecopy', onBeforeCopy, true);
    pane?.addEventListener('copy', onCopy, true);
    this.subs.push({
      dispose: () => {
        pane?.removeEventListener('beforecopy', onBeforeCopy, true);
        pane?.removeEventListener('copy', onCopy, true);
      },
    });
  }

  /** The launch's input is typed once the shell first waits for a command. */
  private arm(): void {
    const input = this.props.launch.input;
    if (!input || input.trim() === '') return;
    const mirror = this.mirror;
    let sent = false;
    const send = () => {
      if (sent) return;
      sent = true;
      off();
      this.cancel(fallback);
      this.armed = null;
      this.controller.send(`${input}\r`);
    };
    const off = mirror.subscribe(() => {
      if (mirror.marksSeen && mirror.phase === 'input') send();
    });
    const fallback = this.later(() => {
      if (!mirror.marksSeen) send();
    }, launchInputFallbackMs);
    this.armed = () => {
      off();
      this.cancel(fallback);
    };
  }

  private async startFresh(cwd?: string): Promise<void> {
    this.arm();
    await this.controller.start(cwd);
  }

  private async restore(saved: RestoredPane): Promise<void> {
    const p = () => this.props;
    // The last folder, when it is still one. A plain shell whose session is gone starts at once,
    // so for it the folder is asked for beside the re-attach; a program waits for Enter and looks
    // at the folder as it is then.
    const lastFolder = async (): Promise<string | undefined> => {
      if (!usableFolder(saved.cwd)) return undefined;
      const isDir = await p()
        .api.docIsDir(saved.cwd)
        .catch(() => false);
      return isDir ? saved.cwd : undefined;
    };
    const askedFolder = isPlainShell(p().launch) ? lastFolder() : null;
    let reason: 'gone' | 'none' = 'none';
    if (saved.session) {
      const ok = await this.controller.attach(saved.session);
      settle(saved.session);
      if (this.disposed) return;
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
    const { t, locale } = p();
    this.controller.writeReplayed(text);
    this.terminal.write(
      dividerText(t('restored-divider', { time: savedTime(saved.savedAt, locale) })),
    );
    const begin = async (auto: boolean) => {
      p().onWaiting(null);
      const folder = await (askedFolder ?? lastFolder());
      if (this.disposed) return;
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
      await this.startFresh(folder);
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
    const keys = this.terminal.onData((data) => {
      if (data.includes('\r')) go();
    });
    this.subs.push(keys);
    p().onWaiting(go);
  }
}
