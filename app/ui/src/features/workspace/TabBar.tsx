import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useApp, useRenames } from '../app-store';
import { useI18n } from '../i18n';
import { Icon, IconButton } from '../theme';
import { allPanes, shownPanes } from './tree';
import { confirmClose, defaultLaunch, profileLaunch, profilesOf, tabTitle } from './labels';
import { RenameField } from './RenameField';
import { useWorkspace, useWorkspaceStore } from './WorkspaceProvider';

export function TabBar() {
  const { t, dir } = useI18n();
  const tabs = useWorkspace((s) => s.tabs);
  const panes = useWorkspace((s) => s.panes);
  const activeTab = useWorkspace((s) => s.activeTab);
  const ws = useWorkspaceStore().getState();
  const values = useApp((s) => s.settings.values);
  const renameRequest = useRenames((s) => s.tabRenameRequest);
  const requestTabRename = useRenames((s) => s.requestTabRename);
  const [menuOpen, setMenuOpen] = useState(false);
  const list = useRef<HTMLDivElement>(null);
  const profiles = profilesOf(values);
  const active = tabs.find((tab) => tab.id === activeTab) ?? null;
  const flag = confirmClose(values);

  // The chosen tab stays in sight, also one just opened at the end of a full bar.
  useEffect(() => {
    list.current
      ?.querySelector<HTMLElement>('[data-selected]')
      ?.scrollIntoView?.({ block: 'nearest', inline: 'nearest' });
  }, [activeTab, tabs.length]);

  const onListKey = (e: KeyboardEvent) => {
    if (e.key !== 'ArrowRight' && e.key !== 'ArrowLeft') return;
    e.preventDefault();
    const forward = (e.key === 'ArrowRight') !== (dir === 'rtl');
    ws.cycleTab(forward ? 1 : -1);
    requestAnimationFrame(() =>
      list.current?.querySelector<HTMLElement>('[data-selected] .tab__label')?.focus(),
    );
  };

  return (
    <div className="tabbar">
      <div
        ref={list}
        className="tabbar__tabs"
        role="tablist"
        aria-label={t('tabs-label')}
        onKeyDown={onListKey}
      >
        {tabs.map((tab) => {
          const title = tabTitle(tab, panes, t);
          const selected = tab.id === activeTab;
          const exited = allPanes(tab.root).some((p) => panes[p]?.status === 'exited');
          return (
            <div
              key={tab.id}
              className="tab"
              data-tab-id={tab.id}
              data-selected={selected || undefined}
            >
              {renameRequest === tab.id ? (
                <RenameField
                  className="tab__rename"
                  label={t('tab-rename-label', { name: title.text })}
                  initial={tab.name ?? title.text}
                  onDone={(value) => {
                    if (value !== undefined) ws.renameTab(tab.id, value);
                    requestTabRename(null);
                  }}
                />
              ) : (
                <>
                  <button
                    type="button"
                    role="tab"
                    className="tab__label"
                    aria-selected={selected}
                    tabIndex={selected ? 0 : -1}
                    title={t('tab-rename-hint')}
                    onClick={() => ws.activateTab(tab.id)}
                    onDoubleClick={() => requestTabRename(tab.id)}
                  >
                    {exited && <span className="dot tab__exit" aria-hidden="true" />}
                    <span
                      className={`tab__title${title.named ? '' : ' ltr'}`}
                      dir={title.named ? 'auto' : undefined}
                    >
                      {title.text}
                    </span>
                  </button>
                  <button
                    type="button"
                    className="tab__close"
                    aria-label={t('tab-close')}
                    onClick={() => ws.requestClose('tab', tab.id, flag)}
                  >
                    <Icon name="close" size={12} />
                  </button>
                </>
              )}
            </div>
          );
        })}
      </div>
      <div className="tabbar__new" onMouseLeave={() => setMenuOpen(false)}>
        <IconButton
          icon="plus"
          label={t('tab-new')}
          onClick={() => ws.newTab(defaultLaunch(values))}
        />
        {profiles.length > 0 && (
          <>
            <IconButton
              icon="chevronDown"
              label={t('tab-new-with')}
              className="tabbar__more"
              aria-haspopup="menu"
              aria-expanded={menuOpen}
              onClick={() => setMenuOpen(!menuOpen)}
            />
            {menuOpen && (
              <div className="menu" role="menu">
                <button
                  type="button"
                  role="menuitem"
                  className="menu__item"
                  onClick={() => {
                    ws.newTab({});
                    setMenuOpen(false);
                  }}
                >
                  {t('profile-default-system')}
                </button>
                {profiles.map((p, i) => (
                  <button
                    key={String(p.id ?? i)}
                    type="button"
                    role="menuitem"
                    className="menu__item"
                    dir="auto"
                    onClick={() => {
                      ws.newTab(profileLaunch(p));
                      setMenuOpen(false);
                    }}
                  >
                    {String(p.name ?? '')}
                  </button>
                ))}
              </div>
            )}
          </>
        )}
      </div>
      {active && (
        <div className="tabbar__actions">
          <IconButton
            icon="splitRow"
            label={t('pane-split-right')}
            data-action="split-right"
            onClick={() => ws.split('row')}
          />
          <IconButton
            icon="splitColumn"
            label={t('pane-split-down')}
            data-action="split-down"
            onClick={() => ws.split('column')}
          />
          {shownPanes(active.root).length > 1 && (
            <IconButton
              icon="maximize"
              label={t(active.zoomed ? 'pane-unzoom' : 'pane-zoom')}
              aria-pressed={active.zoomed !== null}
              data-action="zoom"
              onClick={() => ws.toggleZoom()}
            />
          )}
        </div>
      )}
    </div>
  );
}
