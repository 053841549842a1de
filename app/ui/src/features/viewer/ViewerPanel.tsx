import {
  useEffect,
  useRef,
  useState,
  type CSSProperties,
  type DragEvent,
  type KeyboardEvent,
  type PointerEvent,
} from 'react';
import { emitUi, uiEvents } from '../../lib/events';
import type { DocumentClient } from '../../bridge/terminal';
import type { Doc, UiAuditRequest } from '../../bridge/types';
import { errorText } from '../../lib/errors';
import { useI18n } from '../i18n';
import { usePanelWidth } from '../layout';
import { Icon, IconButton } from '../theme';
import { CodeView } from './CodeView';
import { useViewer, useViewerStore, viewerRange } from './store';
import { openExternal } from './links';
import { imageType, MarkdownView } from './MarkdownView';
import { lastSegment, shortLabels } from './paths';
import './viewer.css';

export const statIntervalMs = 1500;
const widthStep = 24;

interface DocView {
  path: string;
  doc: Doc | null;
  url: string | null;
  error: string | null;
  version: number;
}

/**
 * Loads the shown document, and again whenever its modification time changes on disk. Late
 * answers for a path that is no longer shown are dropped.
 */
function useDocument(api: DocumentClient | null, path: string | null, open: boolean): DocView {
  const [view, setView] = useState<DocView>({
    path: '',
    doc: null,
    url: null,
    error: null,
    version: 0,
  });
  useEffect(() => {
    if (!api || !path || !open) return;
    let live = true;
    let url: string | null = null;
    let modified: number | null = null;
    const load = async (reload: boolean) => {
      try {
        const doc = await api.docRead(path, reload);
        let next: string | null = null;
        if (doc.kind === 'image') {
          const bytes = await api.docImage(path);
          next = URL.createObjectURL(new Blob([bytes as BlobPart], { type: imageType(path) }));
        }
        if (!live) {
          if (next) URL.revokeObjectURL(next);
          return;
        }
        if (url) URL.revokeObjectURL(url);
        url = next;
        modified = doc.stat.modifiedMs;
        setView((v) => ({
          path,
          doc,
          url: next,
          error: null,
          version: (v.path === path ? v.version : 0) + 1,
        }));
      } catch (error) {
        if (!live) return;
        setView((v) =>
          v.path === path
            ? { ...v, error: errorText(error) }
            : { path, doc: null, url: null, error: errorText(error), version: 0 },
        );
      }
    };
    void load(false);
    const timer = setInterval(() => {
      api.docStat(path).then(
        (stat) => {
          if (live && modified !== null && stat.modifiedMs !== modified) void load(true);
        },
        () => {
          if (!live || modified === -1) return;
          modified = -1;
          void load(true);
        },
      );
    }, statIntervalMs);
    return () => {
      live = false;
      clearInterval(timer);
      if (url) URL.revokeObjectURL(url);
    };
  }, [api, path, open]);
  return view.path === path
    ? view
    : { path: path ?? '', doc: null, url: null, error: null, version: 0 };
}

/** Paths of files dropped from the system: the file URIs of the drag's URI list. */
export function droppedPaths(data: DataTransfer): string[] {
  const list = data.getData('text/uri-list');
  const paths: string[] = [];
  for (const line of list.split(/\r?\n/)) {
    const entry = line.trim();
    if (entry === '' || entry.startsWith('#')) continue;
    try {
      const url = new URL(entry);
      if (url.protocol === 'file:') paths.push(decodeURIComponent(url.pathname));
    } catch {
      // Not a URI.
    }
  }
  return paths;
}

function FormatMenu({ code, markdown }: { code: boolean; markdown: boolean }) {
  const { t } = useI18n();
  const viewer = useViewerStore();
  const format = useViewer((s) => s.viewerFormat);
  const [open, setOpen] = useState(false);
  const button = useRef<HTMLButtonElement>(null);
  const menu = useRef<HTMLDivElement>(null);
  const items = () =>
    [...(menu.current?.querySelectorAll<HTMLButtonElement>('[role^="menuitem"]') ?? [])].filter(
      (b) => !b.disabled,
    );

  useEffect(() => {
    if (!open) return;
    items()[0]?.focus();
    const onDown = (e: globalThis.PointerEvent) => {
      const target = e.target as Node;
      if (!menu.current?.contains(target) && !button.current?.contains(target)) setOpen(false);
    };
    document.addEventListener('pointerdown', onDown, true);
    return () => document.removeEventListener('pointerdown', onDown, true);
  }, [open]);

  const onKeyDown = (e: KeyboardEvent) => {
    const list = items();
    const at = list.indexOf(document.activeElement as HTMLButtonElement);
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      const step = e.key === 'ArrowDown' ? 1 : -1;
      list[(at + step + list.length) % list.length]?.focus();
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      setOpen(false);
      button.current?.focus();
    }
  };

  const check = (key: 'wrap' | 'lineNumbers' | 'readable', label: string, enabled: boolean) => (
    <button
      type="button"
      role="menuitemcheckbox"
      aria-checked={format[key]}
      disabled={!enabled}
      data-item={key}
      onClick={() => viewer.getState().setViewerFormat({ [key]: !format[key] })}
    >
      <span className="viewer__check" aria-hidden="true">
        {format[key] ? <Icon name="check" size={12} /> : null}
      </span>
      {t(label)}
    </button>
  );
  const sized = code || markdown;
  return (
    <div className="viewer__format">
      <IconButton
        icon="type"
        label={t('viewer-format')}
        size={14}
        tooltip
        ref={button}
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((o) => !o)}
      />
      {open && (
        <div ref={menu} className="viewer__menu" role="menu" onKeyDown={onKeyDown}>
          {check('wrap', 'viewer-format-wrap', code)}
          {check('lineNumbers', 'viewer-format-line-numbers', code)}
          {check('readable', 'viewer-format-readable', markdown)}
          <div className="viewer__sizes" role="group" aria-label={t('viewer-format-size')}>
            <button
              type="button"
              role="menuitem"
              aria-label={t('viewer-format-smaller')}
              disabled={!sized || format.textSize <= 10}
              onClick={() => viewer.getState().setViewerFormat({ textSize: format.textSize - 1 })}
            >
              A−
            </button>
            <button
              type="button"
              role="menuitem"
              aria-label={t('viewer-format-reset', { size: format.textSize })}
              disabled={!sized || format.textSize === 13}
              onClick={() => viewer.getState().setViewerFormat({ textSize: 13 })}
            >
              {format.textSize}
            </button>
            <button
              type="button"
              role="menuitem"
              aria-label={t('viewer-format-larger')}
              disabled={!sized || format.textSize >= 22}
              onClick={() => viewer.getState().setViewerFormat({ textSize: format.textSize + 1 })}
            >
              A+
            </button>
          </div>
        </div>
      )}
    </div>
  );
}

function TabStrip({ tabs, active }: { tabs: string[]; active: string | null }) {
  const { t, dir } = useI18n();
  const viewer = useViewerStore();
  const strip = useRef<HTMLDivElement>(null);
  const labels = shortLabels(tabs);
  const focusActive = () =>
    requestAnimationFrame(() =>
      strip.current?.querySelector<HTMLElement>('[aria-selected="true"]')?.focus(),
    );
  useEffect(() => {
    strip.current
      ?.querySelector<HTMLElement>('[aria-selected="true"]')
      ?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [active]);
  const onKeyDown = (e: KeyboardEvent) => {
    const at = active === null ? -1 : tabs.indexOf(active);
    const n = tabs.length;
    const forward = dir === 'rtl' ? 'ArrowLeft' : 'ArrowRight';
    const backward = dir === 'rtl' ? 'ArrowRight' : 'ArrowLeft';
    let next: string | null = null;
    if (e.key === forward) next = tabs[(at + 1) % n];
    else if (e.key === backward) next = tabs[(at - 1 + n) % n];
    else if (e.key === 'Home') next = tabs[0];
    else if (e.key === 'End') next = tabs[n - 1];
    else if (e.key === 'Delete' && active) {
      e.preventDefault();
      viewer.getState().closeViewerTab(active);
      focusActive();
      return;
    }
    if (next === null) return;
    e.preventDefault();
    viewer.getState().showViewerTab(next);
    focusActive();
  };
  return (
    <div
      ref={strip}
      className="viewer__tabs"
      role="tablist"
      aria-label={t('viewer-tabs')}
      onKeyDown={onKeyDown}
    >
      {tabs.map((path, i) => (
        <div key={path} className="viewer__tab" data-selected={path === active || undefined}>
          <button
            type="button"
            role="tab"
            className="viewer__tab-label ltr"
            aria-selected={path === active}
            tabIndex={path === active ? 0 : -1}
            title={path}
            onClick={() => viewer.getState().showViewerTab(path)}
            onAuxClick={(e) => {
              if (e.button === 1) viewer.getState().closeViewerTab(path);
            }}
          >
            {labels[i]}
          </button>
          <button
            type="button"
            className="viewer__tab-close"
            tabIndex={-1}
            aria-label={t('viewer-tab-close', { name: labels[i] })}
            onClick={() => viewer.getState().closeViewerTab(path)}
          >
            <Icon name="close" size={12} />
          </button>
        </div>
      ))}
    </div>
  );
}

export function ViewerPanel({ api }: { api: DocumentClient | null }) {
  const { t, dir } = useI18n();
  const viewer = useViewerStore();
  const path = useViewer((s) => s.viewerPath);
  const tabs = useViewer((s) => s.viewerTabs);
  const mode = useViewer((s) => s.viewerMode);
  const width = useViewer((s) => s.viewerWidth);
  const shownWidth = usePanelWidth('viewer', width, viewerRange[0]);
  const format = useViewer((s) => s.viewerFormat);
  const view = useDocument(api, path, true);
  const [dropping, setDropping] = useState(false);
  const panel = useRef<HTMLElement>(null);
  const doc = view.doc;
  const markdown = doc?.kind === 'markdown';
  const asCode =
    doc !== null && doc.text !== null && (doc.kind === 'text' || (markdown && mode === 'raw'));
  const rendered = markdown && mode === 'preview' && doc?.text !== null;
  const record = (r: UiAuditRequest) => viewer.getState().record(r);

  const pick = () => emitUi(uiEvents.viewerPick);

  let body;
  if (!path) {
    body = (
      <div className="viewer__empty">
        <p>{t('viewer-empty')}</p>
        <button type="button" className="btn" onClick={pick}>
          {t('viewer-open-file')}
        </button>
      </div>
    );
  } else if (view.error && !doc) {
    body = (
      <p className="viewer__notice" role="alert">
        {t('viewer-error', { reason: view.error })}
      </p>
    );
  } else if (!doc) {
    body = <p className="viewer__notice">{t('viewer-loading')}</p>;
  } else if (doc.kind === 'unsupported') {
    body = <p className="viewer__notice">{t('viewer-unsupported')}</p>;
  } else if (doc.kind === 'image') {
    body = view.url ? <img className="viewer__image" src={view.url} alt={doc.name} /> : null;
  } else if (doc.text === null) {
    body = <p className="viewer__notice">{t('viewer-too-large')}</p>;
  } else if (rendered) {
    body = (
      <MarkdownView
        text={doc.text}
        path={doc.path}
        api={api!}
        t={t}
        onOpenPath={(p) => viewer.getState().openDocument(p, 'link')}
        onOpenExternal={(url) => void openExternal(url, record)}
      />
    );
  } else {
    body = (
      <CodeView
        text={doc.text}
        extension={doc.kind === 'text' ? doc.extension : null}
        wrap={format.wrap}
        numbers={format.lineNumbers}
      />
    );
  }

  const onResizeMove = (e: PointerEvent<HTMLDivElement>) => {
    if (!e.currentTarget.hasPointerCapture(e.pointerId)) return;
    const box = panel.current?.getBoundingClientRect();
    if (!box) return;
    viewer.getState().setViewerWidth(dir === 'rtl' ? e.clientX - box.left : box.right - e.clientX);
  };
  const onResizeKey = (e: KeyboardEvent) => {
    if (e.key !== 'ArrowLeft' && e.key !== 'ArrowRight') return;
    e.preventDefault();
    const widen = (e.key === 'ArrowLeft') !== (dir === 'rtl');
    viewer.getState().setViewerWidth(width + (widen ? widthStep : -widthStep));
  };
  const onDrop = (e: DragEvent) => {
    e.preventDefault();
    setDropping(false);
    for (const p of droppedPaths(e.dataTransfer)) viewer.getState().openDocument(p, 'drop');
  };

  const name = doc?.name || (path ? lastSegment(path) : '') || t('viewer-title');
  return (
    <aside
      ref={panel}
      className="viewer"
      aria-label={t('viewer-title')}
      data-drop={dropping || undefined}
      hidden={shownWidth === null}
      style={
        {
          inlineSize: `${shownWidth ?? width}px`,
          '--viewer-text': `${format.textSize}px`,
        } as CSSProperties
      }
      onDragOver={(e) => {
        e.preventDefault();
        setDropping(true);
      }}
      onDragLeave={(e) => {
        if (!e.currentTarget.contains(e.relatedTarget as Node)) setDropping(false);
      }}
      onDrop={onDrop}
    >
      <div
        className="viewer__resize"
        role="separator"
        tabIndex={0}
        aria-orientation="vertical"
        aria-label={t('viewer-resize')}
        aria-valuemin={viewerRange[0]}
        aria-valuemax={viewerRange[1]}
        aria-valuenow={width}
        onPointerDown={(e) => {
          e.preventDefault();
          e.currentTarget.setPointerCapture(e.pointerId);
        }}
        onPointerMove={onResizeMove}
        onPointerUp={(e) => e.currentTarget.releasePointerCapture(e.pointerId)}
        onKeyDown={onResizeKey}
      />
      <header className="viewer__head">
        <Icon name={doc?.kind === 'image' ? 'image' : 'file'} size={14} />
        <span className="viewer__name ltr" title={path ?? undefined}>
          {name}
        </span>
        {markdown && (
          <div className="segmented" role="group" aria-label={t('viewer-mode')}>
            {(['preview', 'raw'] as const).map((m) => (
              <button
                key={m}
                type="button"
                data-mode={m}
                aria-pressed={mode === m}
                onClick={() => viewer.getState().setViewerMode(m)}
              >
                {t(m === 'preview' ? 'viewer-mode-preview' : 'viewer-mode-raw')}
              </button>
            ))}
          </div>
        )}
        <FormatMenu code={asCode} markdown={rendered} />
        <IconButton icon="plus" label={t('viewer-open-file')} size={14} tooltip onClick={pick} />
        <IconButton
          icon="close"
          label={t('viewer-hide')}
          size={14}
          tooltip
          onClick={() => viewer.getState().setViewerOpen(false)}
        />
      </header>
      {tabs.length >= 2 && <TabStrip tabs={tabs} active={path} />}
      <div
        className="viewer__body"
        data-readable={format.readable || undefined}
        data-kind={doc?.kind}
        data-version={view.version}
      >
        {body}
      </div>
    </aside>
  );
}
