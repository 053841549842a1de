import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type PointerEvent } from 'react';
import { emitUi, uiEvents } from '../../lib/events';
import {
  sidebarRange,
  useApp,
  useRenames,
  useRenameStore,
  useSidebar,
  useSidebarStore,
} from '../app-store';
import { FoldMemberBadge } from '../folds';
import { useI18n } from '../i18n';
import { usePanelRaise, usePanelWidth } from '../layout';
import { useShortcutText } from '../commands';
import { Icon, IconButton } from '../theme';
import { confirmClose, RenameField, useWorkspace, useWorkspaceStore } from '../workspace';
import { buildSidebar, placeText, statusText, type SidebarGroup, type SidebarRow } from './model';

const resizeStep = 16;

function focusPaneView(paneId: string) {
  requestAnimationFrame(() => {
    const pane = document.querySelector(`.pane[data-pane-id="${CSS.escape(paneId)}"]`);
    pane?.querySelector<HTMLElement>('.cm-content, .xterm-helper-textarea, .pane__body')?.focus();
  });
}

function focusRow(root: HTMLElement | null, paneId: string | null) {
  if (!root) return;
  const rows = [...root.querySelectorAll<HTMLElement>('.sidebar-row__main')];
  (rows.find((r) => r.dataset.pane === paneId) ?? rows[0])?.focus();
}

function Row({
  row,
  now,
  flag,
  members,
}: {
  row: SidebarRow;
  now: number;
  flag: boolean;
  members: readonly string[];
}) {
  const { t } = useI18n();
  const renames = useRenameStore();
  const ws = useWorkspaceStore();
  const renaming = useRenames((s) => s.renameRequest === row.paneId);
  const paneName = useWorkspace((s) => s.panes[row.paneId]?.name ?? null);
  const status = statusText(row, now, t);
  const place = placeText(row);
  const ref = useRef<HTMLLIElement>(null);
  const refocus = () => requestAnimationFrame(() => focusRow(ref.current, row.paneId));

  const onKeyDown = (e: KeyboardEvent<HTMLButtonElement>) => {
    if (e.key === 'F2') {
      e.preventDefault();
      renames.getState().requestRename(row.paneId);
    } else if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      const all = [
        ...(ref.current?.closest('.sidebar')?.querySelectorAll<HTMLElement>('.sidebar-row__main') ??
          []),
      ];
      const at = all.indexOf(e.currentTarget);
      all[Math.min(all.length - 1, Math.max(0, at + (e.key === 'ArrowDown' ? 1 : -1)))]?.focus();
    }
  };

  return (
    <li
      ref={ref}
      className="sidebar-row"
      data-status={row.status}
      data-current={row.current || undefined}
      data-agent={row.agent?.id}
      data-behind={row.behind || undefined}
    >
      <span className="sidebar-row__dot" aria-hidden="true" />
      {renaming ? (
        <RenameField
          className="sidebar-row__rename"
          label={t('sidebar-rename-label', { name: row.label })}
          initial={paneName ?? row.label}
          onDone={(value) => {
            if (value !== undefined) ws.getState().renamePane(row.paneId, value);
            renames.getState().requestRename(null);
            refocus();
          }}
        />
      ) : (
        <>
          <button
            type="button"
            className="sidebar-row__main"
            data-pane={row.paneId}
            aria-current={row.current || undefined}
            aria-label={[row.label, status, place].filter((s) => s !== '').join(', ')}
            onClick={() => {
              ws.getState().focusPane(row.paneId);
              focusPaneView(row.paneId);
            }}
            onDoubleClick={() => renames.getState().requestRename(row.paneId)}
            onKeyDown={onKeyDown}
          >
            <span className="sidebar-row__label" dir="auto">
              {row.foldMember !== null ? (
                <FoldMemberBadge member={row.foldMember} order={members} size="sm" />
              ) : (
                row.agent && <Icon name="sparkle" size={12} />
              )}
              {row.label}
            </span>
            {place && <span className="sidebar-row__where ltr">{place}</span>}
            <span className="sidebar-row__status">{status}</span>
          </button>
          <span className="sidebar-row__actions">
            <IconButton
              icon="edit"
              label={t('sidebar-rename', { name: row.label })}
              size={12}
              tooltip
              onClick={() => renames.getState().requestRename(row.paneId)}
            />
            <IconButton
              icon="close"
              label={t('sidebar-close', { name: row.label })}
              size={12}
              tooltip
              onClick={() => ws.getState().requestClose('pane', row.paneId, flag)}
            />
          </span>
        </>
      )}
    </li>
  );
}

function Group({ group, now, flag }: { group: SidebarGroup; now: number; flag: boolean }) {
  const { t } = useI18n();
  const collapsed = useSidebar((s) => s.sidebarCollapsed.includes(group.tabId));
  const setCollapsed = useSidebar((s) => s.setSidebarGroupCollapsed);
  const fold = group.foldId !== null;
  const title = fold ? group.title.replace(/^fold:\s*/, '') : group.title;
  const openFold = () => emitUi(uiEvents.foldOpen, { foldId: group.foldId, mode: 'dock' });
  const foldKeys = useShortcutText('fold.panel');
  const listId = `sidebar-group-${group.tabId}`;
  const members = useMemo(
    () => group.rows.flatMap((r) => (r.foldMember !== null ? [r.foldMember] : [])),
    [group.rows],
  );
  return (
    <div
      className="sidebar__group"
      role="group"
      aria-label={title}
      data-collapsed={collapsed || undefined}
      data-active={group.active || undefined}
      data-fold={fold || undefined}
      style={{ ['--tab-color' as string]: group.color }}
    >
      <div className="sidebar__group-head" onDoubleClick={fold ? openFold : undefined}>
        <button
          type="button"
          className="sidebar__group-toggle"
          aria-expanded={!collapsed}
          aria-controls={listId}
          onClick={() => setCollapsed(group.tabId, !collapsed)}
        >
          <Icon name="chevronDown" size={12} />
          <span className="sidebar__tab-number">{group.tabNumber}</span>
          <span className="sidebar__group-title" dir="auto">
            {title}
          </span>
          {fold && <span className="chip">{t('sidebar-fold-chip')}</span>}
          {group.agents > 0 && (
            <span
              className="sidebar__group-agents"
              title={t('sidebar-group-agents', { count: group.agents })}
            >
              <Icon name="sparkle" size={11} />
              {group.agents}
              <span className="sr-only">{t('sidebar-group-agents', { count: group.agents })}</span>
            </span>
          )}
          {collapsed && (
            <span
              className="sidebar__group-count"
              title={t('sidebar-group-panes', { count: group.rows.length })}
            >
              {group.rows.length}
              <span className="sr-only">
                {t('sidebar-group-panes', { count: group.rows.length })}
              </span>
            </span>
          )}
          {collapsed && group.attention > 0 && (
            <span className="dot sidebar__group-attention" title={t('sidebar-status-attention')} />
          )}
        </button>
        {fold && (
          <IconButton
            icon="dock"
            label={t('sidebar-open-fold', { name: title })}
            size={12}
            tooltip={
              foldKeys === null
                ? t('sidebar-open-fold-hint-unbound')
                : t('sidebar-open-fold-hint', { keys: foldKeys })
            }
            className="sidebar__group-open"
            onClick={openFold}
          />
        )}
      </div>
      {!collapsed && (
        <ul className="sidebar__list" id={listId}>
          {group.rows.map((row) => (
            <Row key={row.paneId} row={row} now={now} flag={flag} members={members} />
          ))}
        </ul>
      )}
    </div>
  );
}

export function Sidebar() {
  const { t, dir } = useI18n();
  const sidebar = useSidebarStore();
  const width = useSidebar((s) => s.sidebarWidth);
  const shownWidth = usePanelWidth('sidebar', width, sidebarRange[0]);
  const raise = usePanelRaise();
  const focusPending = useSidebar((s) => s.sidebarFocusPending);
  const collapsedList = useSidebar((s) => s.sidebarCollapsed);
  const flag = confirmClose(useApp((s) => s.settings.values));
  const tabs = useWorkspace((s) => s.tabs);
  const panes = useWorkspace((s) => s.panes);
  const activeTab = useWorkspace((s) => s.activeTab);
  const model = useMemo(() => buildSidebar(tabs, panes, activeTab, t), [tabs, panes, activeTab, t]);
  const ref = useRef<HTMLElement>(null);
  const drag = useRef<{ x: number; width: number } | null>(null);

  const ticking = model.groups.some(
    (g) => !collapsedList.includes(g.tabId) && g.rows.some((r) => r.status === 'running'),
  );
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!ticking) return;
    const tick = () => setNow(Date.now());
    const first = setTimeout(tick, 0);
    const timer = setInterval(tick, 1000);
    return () => {
      clearTimeout(first);
      clearInterval(timer);
    };
  }, [ticking]);

  useEffect(() => {
    if (!focusPending) return;
    if (shownWidth === null) {
      raise('sidebar');
      return;
    }
    const state = sidebar.getState();
    const tab = tabs.find((x) => x.id === activeTab);
    if (tab && state.sidebarCollapsed.includes(tab.id)) {
      state.setSidebarGroupCollapsed(tab.id, false);
      return;
    }
    focusRow(ref.current, tab?.activePane ?? null);
    state.sidebarFocused();
  }, [focusPending, collapsedList, tabs, activeTab, sidebar, shownWidth, raise]);

  const sign = dir === 'rtl' ? -1 : 1;
  const onPointerMove = (e: PointerEvent<HTMLDivElement>) => {
    if (!drag.current) return;
    sidebar.getState().setSidebarWidth(drag.current.width + sign * (e.clientX - drag.current.x));
  };
  const onResizeKey = (e: KeyboardEvent<HTMLDivElement>) => {
    if (e.key !== 'ArrowRight' && e.key !== 'ArrowLeft') return;
    e.preventDefault();
    const grow = (e.key === 'ArrowRight') !== (dir === 'rtl');
    sidebar.getState().setSidebarWidth(width + (grow ? resizeStep : -resizeStep));
  };

  return (
    <aside
      ref={ref}
      className="sidebar"
      aria-label={t('sidebar-label')}
      hidden={shownWidth === null}
      style={{ inlineSize: `${shownWidth ?? width}px` }}
    >
      <div className="sidebar__head">
        <h2 className="sidebar__title">{t('sidebar-title')}</h2>
        {model.attention > 0 && (
          <span className="sidebar__badge" role="status">
            {t('sidebar-attention-count', { count: model.attention })}
          </span>
        )}
        <IconButton
          icon="sidebar"
          label={t('sidebar-hide')}
          size={14}
          tooltip
          onClick={() => sidebar.getState().setSidebarOpen(false)}
        />
      </div>
      <div className="sidebar__body">
        {model.groups.length === 0 ? (
          <p className="sidebar__hint muted">{t('sidebar-sessions-empty')}</p>
        ) : (
          model.groups.map((g) => <Group key={g.tabId} group={g} now={now} flag={flag} />)
        )}
      </div>
      <div
        className="sidebar__resizer"
        role="separator"
        tabIndex={0}
        aria-orientation="vertical"
        aria-label={t('sidebar-resize')}
        aria-valuemin={sidebarRange[0]}
        aria-valuemax={sidebarRange[1]}
        aria-valuenow={width}
        onPointerDown={(e) => {
          e.preventDefault();
          e.currentTarget.setPointerCapture(e.pointerId);
          drag.current = { x: e.clientX, width };
        }}
        onPointerMove={onPointerMove}
        onPointerUp={(e) => {
          drag.current = null;
          e.currentTarget.releasePointerCapture(e.pointerId);
        }}
        onKeyDown={onResizeKey}
      />
    </aside>
  );
}
