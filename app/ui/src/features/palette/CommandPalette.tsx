import { useEffect, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { useAppStore } from '../app-store';
import {
  categoryTitleId,
  commandTitleId,
  displayShortcut,
  executeCommand,
  isCommandEnabled,
  isMacPlatform,
  useCommandContext,
  useCommandList,
  usePalette,
  usePaletteStore,
  useResolvedBindings,
  type CommandContext,
  type CommandDef,
} from '../commands';
import { useI18n, type Translate } from '../i18n';
import { maxShown, rankCommands, type PaletteItem } from './ranking';
import { pushRecent, readRecent } from './recent';
import './palette.css';

function itemsOf(list: readonly CommandDef[], ctx: CommandContext, t: Translate): PaletteItem[] {
  return list
    .filter((def) => def.palette !== false && def.id !== 'palette.open')
    .filter((def) => isCommandEnabled(def.id, ctx))
    .map((def) => ({
      id: def.id,
      title: def.title ?? t(commandTitleId(def.id), def.titleArgs),
      category: t(categoryTitleId(def.category)),
    }));
}

/** The search box over the commands; shown while the palette store's `paletteOpen` is true. */
export function CommandPalette() {
  const open = usePalette((s) => s.paletteOpen);
  return open ? <OpenPalette /> : null;
}

// Mounted afresh on every opening, so the query, selection, item list and recent list start over.
function OpenPalette() {
  const app = useAppStore();
  const palette = usePaletteStore();
  const ctx = useCommandContext();
  const list = useCommandList();
  const bindings = useResolvedBindings();
  const { t, locale } = useI18n();
  const [items] = useState(() => itemsOf(list, ctx, t));
  const [recent] = useState(() => readRecent());
  const [returnFocus] = useState(() =>
    document.activeElement instanceof HTMLElement ? document.activeElement : null,
  );
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState(0);
  const input = useRef<HTMLInputElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const mac = isMacPlatform();

  const shown = useMemo(
    () => rankCommands(items, query, recent, locale).slice(0, maxShown),
    [items, query, recent, locale],
  );
  const index = Math.max(0, Math.min(selected, shown.length - 1));

  useEffect(() => {
    input.current?.focus();
  }, []);
  useEffect(() => {
    const el = listRef.current?.querySelector<HTMLElement>(`[data-index="${index}"]`);
    el?.scrollIntoView?.({ block: 'nearest' });
  }, [index]);

  const close = () => {
    palette.getState().setPaletteOpen(false);
    returnFocus?.focus();
  };
  const run = (id: string) => {
    close();
    pushRecent(id);
    void app.getState().record({
      action: 'ui.palette.execute',
      targetType: 'command',
      targetId: id,
    });
    void executeCommand(id, ctx);
  };

  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    const n = shown.length;
    if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
      e.preventDefault();
      if (n > 0) setSelected((index + (e.key === 'ArrowDown' ? 1 : n - 1)) % n);
    } else if (e.key === 'Enter') {
      e.preventDefault();
      if (n > 0) run(shown[index].id);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      close();
    }
  };

  return (
    <div
      className="palette-backdrop"
      data-kind="palette"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) close();
      }}
    >
      <div className="palette" role="dialog" aria-modal="true" aria-label={t('palette-title')}>
        <input
          ref={input}
          className="palette__input"
          role="combobox"
          aria-expanded="true"
          aria-controls="palette-list"
          aria-label={t('palette-title')}
          aria-activedescendant={shown.length > 0 ? `palette-option-${index}` : undefined}
          placeholder={t('palette-placeholder')}
          spellCheck={false}
          autoComplete="off"
          value={query}
          onChange={(e) => {
            setQuery(e.target.value);
            setSelected(0);
          }}
          onKeyDown={onKeyDown}
        />
        {shown.length === 0 ? (
          <div className="palette__empty">{t('palette-no-results')}</div>
        ) : (
          <ul
            ref={listRef}
            id="palette-list"
            className="palette__list"
            role="listbox"
            aria-label={t('palette-title')}
          >
            {shown.map((item, i) => (
              <li
                key={item.id}
                id={`palette-option-${i}`}
                className="palette__item"
                role="option"
                aria-selected={i === index}
                data-index={i}
                data-command={item.id}
                onMouseMove={() => {
                  if (i !== index) setSelected(i);
                }}
                onClick={() => run(item.id)}
              >
                <span className="palette__category">{item.category}</span>
                <span className="palette__title">{item.title}</span>
                <span className="palette__keys ltr">
                  {(bindings.byCommand[item.id] ?? []).slice(0, 2).map((s) => (
                    <kbd key={s} className="kbd">
                      {displayShortcut(s, mac)}
                    </kbd>
                  ))}
                </span>
              </li>
            ))}
          </ul>
        )}
        <div className="palette__foot">
          <button type="button" className="btn btn--ghost" onClick={() => run('keyboard.open')}>
            {t('palette-edit-shortcuts')}
          </button>
        </div>
      </div>
    </div>
  );
}
