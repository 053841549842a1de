import {
  useEffect,
  useRef,
  type ComponentType,
  type KeyboardEvent,
  type PointerEvent,
} from 'react';
import { emitUi, uiEvents } from '../../lib/events';
import { useApp } from '../app-store';
import { useI18n } from '../i18n';
import { Icon, IconButton } from '../theme';
import { confirmClose, paneLabel, paneState, percent } from './labels';
import type { PaneLaunch, RestoredPane, WorkspaceTab } from './model';
import {
  allPanes,
  geometry,
  nodeAt,
  placeOf,
  stackMembers,
  type DividerInfo,
  type LeafNode,
} from './tree';
import { useWorkspace, useWorkspaceStore } from './WorkspaceProvider';

/** What the pane grid gives the view inside each pane (the terminal pane, once it exists). */
export interface PaneViewProps {
  paneId: string;
  launch: PaneLaunch;
  focused: boolean;
  /** The pane is on the screen: its tab is the visible one and the pane is not hidden in it. */
  visible: boolean;
  restored: RestoredPane | null;
}

/** Stands in for the terminal until the terminal view is mounted into the grid. */
export function PlaceholderPane({ paneId, focused }: PaneViewProps) {
  const { t } = useI18n();
  const store = useWorkspaceStore();
  const ref = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (focused) ref.current?.focus({ preventScroll: true });
  }, [focused]);
  return (
    <div
      ref={ref}
      className="pane__body"
      tabIndex={0}
      data-focused={focused || undefined}
      onFocus={() => {
        if (!focused) store.getState().focusPane(paneId);
      }}
    >
      <span className="muted">{t('pane-placeholder')}</span>
    </div>
  );
}

const dividerStep = 0.02;

function Divider({
  tab,
  d,
  grid,
}: {
  tab: WorkspaceTab;
  d: DividerInfo;
  grid: () => DOMRect | null;
}) {
  const { t, dir } = useI18n();
  const store = useWorkspaceStore();
  const row = d.dir === 'row';
  const start = row ? d.parent.x : d.parent.y;
  const extent = row ? d.parent.w : d.parent.h;
  const value = Math.round(((d.at - start) / extent) * 100);
  const place = (global: number) => (global - start) / extent;
  const style = row
    ? {
        insetInlineStart: `calc(${percent(d.at)} - 4px)`,
        insetBlockStart: percent(d.parent.y),
        blockSize: percent(d.parent.h),
      }
    : {
        insetBlockStart: `calc(${percent(d.at)} - 4px)`,
        insetInlineStart: percent(d.parent.x),
        inlineSize: percent(d.parent.w),
      };

  const onPointerMove = (e: PointerEvent<HTMLDivElement>) => {
    if (!e.currentTarget.hasPointerCapture(e.pointerId)) return;
    const box = grid();
    if (!box) return;
    const global = row
      ? (dir === 'rtl' ? box.right - e.clientX : e.clientX - box.left) / box.width
      : (e.clientY - box.top) / box.height;
    store.getState().resize(tab.id, d.path, d.index, place(global));
  };

  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    let sign = 0;
    if (row && (e.key === 'ArrowRight' || e.key === 'ArrowLeft')) {
      sign = (e.key === 'ArrowRight') !== (dir === 'rtl') ? 1 : -1;
    } else if (!row && (e.key === 'ArrowDown' || e.key === 'ArrowUp')) {
      sign = e.key === 'ArrowDown' ? 1 : -1;
    }
    if (sign === 0) return;
    e.preventDefault();
    store.getState().resize(tab.id, d.path, d.index, place(d.at) + sign * dividerStep);
  };

  return (
    <div
      className={`divider divider--${d.dir}`}
      role="separator"
      tabIndex={0}
      aria-orientation={row ? 'vertical' : 'horizontal'}
      aria-valuemin={0}
      aria-valuemax={100}
      aria-valuenow={value}
      aria-label={t('pane-resize')}
      title={t('pane-divider-hint')}
      data-path={d.path.join('.')}
      data-index={d.index}
      style={style}
      onPointerDown={(e) => {
        e.preventDefault();
        e.currentTarget.setPointerCapture(e.pointerId);
      }}
      onPointerMove={onPointerMove}
      onPointerUp={(e) => e.currentTarget.releasePointerCapture(e.pointerId)}
      onDoubleClick={() => store.getState().evenOut(tab.id, d.path)}
      onKeyDown={onKeyDown}
    />
  );
}

function StackHeader({ leaf }: { leaf: LeafNode }) {
  const { t, dir } = useI18n();
  const store = useWorkspaceStore();
  const panes = useWorkspace((s) => s.panes);
  const flag = confirmClose(useApp((s) => s.settings.values));
  const members = leaf.stack ?? [leaf.pane];
  const tabsRef = useRef<HTMLDivElement>(null);
  const show = (id: string) => {
    store.getState().focusPane(id);
    requestAnimationFrame(() =>
      tabsRef.current?.querySelector<HTMLElement>(`[data-member="${CSS.escape(id)}"]`)?.focus(),
    );
  };
  const onKeyDown = (e: KeyboardEvent) => {
    const at = members.indexOf(leaf.pane);
    const n = members.length;
    let next: string | null = null;
    if (e.key === 'ArrowRight' || e.key === 'ArrowLeft') {
      const forward = (e.key === 'ArrowRight') !== (dir === 'rtl');
      next = members[(at + (forward ? 1 : -1) + n) % n];
    } else if (e.key === 'Home') next = members[0];
    else if (e.key === 'End') next = members[n - 1];
    if (next === null) return;
    e.preventDefault();
    show(next);
  };
  return (
    <div className="stack">
      <div
        ref={tabsRef}
        className="stack__tabs"
        role="tablist"
        aria-label={t('stack-label')}
        onKeyDown={onKeyDown}
      >
        {members.map((id) => {
          const pane = panes[id];
          const label = paneLabel(pane, t);
          const selected = id === leaf.pane;
          return (
            <div key={id} className="stack__tab" data-selected={selected || undefined}>
              <button
                type="button"
                role="tab"
                className="stack__label"
                data-member={id}
                data-status={pane ? paneState(pane, false) : 'starting'}
                aria-selected={selected}
                tabIndex={selected ? 0 : -1}
                title={label}
                onClick={() => show(id)}
              >
                <span className="stack__dot" aria-hidden="true" />
                <span className="stack__text" dir="auto">
                  {label}
                </span>
              </button>
              <button
                type="button"
                className="stack__close"
                aria-label={t('stack-close', { name: label })}
                onClick={() => store.getState().requestClose('pane', id, flag)}
              >
                <Icon name="close" size={12} />
              </button>
            </div>
          );
        })}
      </div>
      <IconButton
        icon="paperclip"
        label={t('attach-files')}
        size={14}
        className="stack__attach"
        onMouseDown={(e) => e.preventDefault()}
        onClick={() => {
          store.getState().focusPane(leaf.pane);
          emitUi(uiEvents.attachPick, { paneId: leaf.pane });
        }}
      />
      <IconButton
        icon="plus"
        label={t('stack-new')}
        size={14}
        className="stack__new"
        onMouseDown={(e) => e.preventDefault()}
        onClick={() => {
          store.getState().focusPane(leaf.pane);
          store.getState().newInStack();
        }}
      />
    </div>
  );
}

export function PaneGrid({
  tab,
  visible,
  PaneView = PlaceholderPane,
}: {
  tab: WorkspaceTab;
  visible: boolean;
  PaneView?: ComponentType<PaneViewProps>;
}) {
  const { t } = useI18n();
  const store = useWorkspaceStore();
  const panes = useWorkspace((s) => s.panes);
  const flag = confirmClose(useApp((s) => s.settings.values));
  const gridRef = useRef<HTMLDivElement>(null);
  const geo = geometry(tab.root);

  useEffect(() => {
    if (!visible) return;
    store.getState().clearAttention(tab.activePane);
    const onFocus = () => store.getState().clearAttention(tab.activePane);
    window.addEventListener('focus', onFocus);
    return () => window.removeEventListener('focus', onFocus);
  }, [visible, tab.activePane, store]);

  const zoomedPlace = tab.zoomed ? placeOf(tab.root, tab.zoomed) : null;
  return (
    <div
      ref={gridRef}
      className="panes"
      hidden={!visible}
      data-zoomed={tab.zoomed ? '' : undefined}
    >
      {allPanes(tab.root).map((id) => {
        const place = placeOf(tab.root, id)!;
        const leaf = nodeAt(tab.root, place) as LeafNode;
        const shown = leaf.pane === id;
        const stacked = stackMembers(tab.root, id).length >= 2;
        const rect = geo.panes.get(leaf.pane)!;
        const inZoom = zoomedPlace !== null && zoomedPlace.join() === place.join();
        const hidden = !shown || (tab.zoomed !== null && !inZoom);
        const box = inZoom ? { x: 0, y: 0, w: 1, h: 1 } : rect;
        const pane = panes[id];
        const focused = visible && tab.activePane === id;
        return (
          <section
            key={id}
            className="pane"
            data-pane-id={id}
            data-active={tab.activePane === id || undefined}
            data-stacked={stacked || undefined}
            hidden={hidden}
            style={{
              insetInlineStart: percent(box.x),
              insetBlockStart: percent(box.y),
              inlineSize: percent(box.w),
              blockSize: percent(box.h),
            }}
            onMouseDown={() => {
              if (tab.activePane !== id) store.getState().focusPane(id);
            }}
          >
            {shown && stacked && <StackHeader leaf={leaf} />}
            <PaneView
              paneId={id}
              launch={pane?.launch ?? {}}
              focused={focused}
              visible={visible && !hidden}
              restored={pane?.restored ?? null}
            />
            {!stacked && (
              <div className="pane__tools">
                <IconButton
                  icon="close"
                  label={t('pane-close')}
                  size={14}
                  className="pane__close"
                  onMouseDown={(e) => e.preventDefault()}
                  onClick={() => store.getState().requestClose('pane', id, flag)}
                />
                <IconButton
                  icon="paperclip"
                  label={t('attach-files')}
                  size={14}
                  className="pane__attach"
                  onMouseDown={(e) => e.preventDefault()}
                  onClick={() => {
                    store.getState().focusPane(id);
                    emitUi(uiEvents.attachPick, { paneId: id });
                  }}
                />
                <IconButton
                  icon="plus"
                  label={t('stack-new')}
                  size={14}
                  className="pane__stack-new"
                  onMouseDown={(e) => e.preventDefault()}
                  onClick={() => {
                    store.getState().focusPane(id);
                    store.getState().newInStack();
                  }}
                />
              </div>
            )}
          </section>
        );
      })}
      {!tab.zoomed &&
        geo.dividers.map((d) => (
          <Divider
            key={`${d.path.join('.')}:${d.index}`}
            tab={tab}
            d={d}
            grid={() => gridRef.current?.getBoundingClientRect() ?? null}
          />
        ))}
    </div>
  );
}
