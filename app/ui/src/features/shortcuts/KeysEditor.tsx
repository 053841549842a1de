import { useEffect, useMemo, useRef, useState } from 'react';
import type { Json } from '../../bridge/types';
import { useApp } from '../app-store';
import {
  assignShortcuts,
  categoryTitleId,
  chordFromEvent,
  commandTitleId,
  defaultShortcuts,
  displayShortcut,
  isMacPlatform,
  isShellSensitive,
  resetShortcuts,
  resolveBindings,
  sanitizeBindings,
  useCommandList,
  useShortcutPause,
  type Bindings,
  type CommandDef,
} from '../commands';
import { searchable, useI18n } from '../i18n';
import './shortcuts.css';

const categories = ['tabs', 'panes', 'terminal', 'app', 'tiles'] as const;

interface Pending {
  id: string;
  chord: string;
  owner: string | null;
}

/**
 * While `active`, takes every key press before anything else on the page sees it and hands it to
 * `onKey`; the global shortcuts are paused for as long.
 */
function useKeyCapture(active: boolean, onKey: (event: KeyboardEvent) => void) {
  const setShortcutsPaused = useShortcutPause((s) => s.setPaused);
  const handler = useRef(onKey);
  useEffect(() => {
    handler.current = onKey;
  });
  useEffect(() => {
    if (!active) return;
    setShortcutsPaused(true);
    const listen = (event: KeyboardEvent) => {
      event.preventDefault();
      event.stopPropagation();
      handler.current(event);
    };
    window.addEventListener('keydown', listen, true);
    return () => {
      window.removeEventListener('keydown', listen, true);
      setShortcutsPaused(false);
    };
  }, [active, setShortcutsPaused]);
}

/** The keyboard page: every command with its shortcuts, to record, remove and reset. */
export function KeysEditor() {
  const { t, locale } = useI18n();
  const raw = useApp((s) => s.settings.values['keyboard.bindings']);
  const setSetting = useApp((s) => s.setSetting);
  const commands = useCommandList();
  const mac = isMacPlatform();
  const bindings = useMemo(() => sanitizeBindings(raw), [raw]);
  const resolved = useMemo(
    () => resolveBindings(bindings, mac, commands),
    [bindings, mac, commands],
  );
  const [recording, setRecording] = useState<string | null>(null);
  const [pending, setPending] = useState<Pending | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [query, setQuery] = useState('');

  const titleOf = (def: CommandDef) => def.title ?? t(commandTitleId(def.id), def.titleArgs);
  const titleOfId = (id: string) => {
    const def = commands.find((c) => c.id === id);
    return def ? titleOf(def) : id;
  };
  const show = (chord: string) => displayShortcut(chord, mac);

  const store = async (next: Bindings) => {
    setError(await setSetting('keyboard.bindings', next as Json));
  };
  const assign = (id: string, list: readonly string[]) =>
    store(assignShortcuts(bindings, id, list, mac, commands));
  const add = (id: string, chord: string) => assign(id, [...resolved.byCommand[id], chord]);

  useKeyCapture(recording !== null, (event) => {
    const id = recording;
    if (id === null) return;
    if (event.key === 'Escape' && !event.ctrlKey && !event.altKey && !event.metaKey) {
      setRecording(null);
      return;
    }
    const chord = chordFromEvent(event);
    if (chord === null) return;
    setRecording(null);
    const owner = Object.hasOwn(resolved.byChord, chord) ? resolved.byChord[chord] : null;
    if (owner === id) return;
    if (owner !== null || isShellSensitive(chord)) setPending({ id, chord, owner });
    else void add(id, chord);
  });

  const needle = searchable(query.trim(), locale);
  const matches = (def: CommandDef) =>
    needle === '' ||
    [titleOf(def), def.id, ...resolved.byCommand[def.id].map(show)].some((text) =>
      searchable(text, locale).includes(needle),
    );
  const groups = categories
    .map((category) => ({ category, rows: commands.filter((c) => c.category === category) }))
    .map((g) => ({ ...g, rows: g.rows.filter(matches) }))
    .filter((g) => g.rows.length > 0);

  return (
    <div className="keys-editor">
      <div className="keys-editor__bar">
        <input
          type="search"
          className="input keys-editor__search"
          placeholder={t('keys-search')}
          aria-label={t('keys-search')}
          value={query}
          onChange={(e) => setQuery(e.target.value)}
        />
        <button
          type="button"
          className="btn"
          disabled={Object.keys(bindings).length === 0}
          onClick={() => void store({})}
        >
          {t('keys-reset-all')}
        </button>
      </div>
      {error !== null && (
        <p className="keys-editor__error" role="alert">
          {error}
        </p>
      )}
      {pending && (
        <div
          className="keys-editor__confirm"
          role="alertdialog"
          aria-label={t('keys-confirm-title')}
        >
          <p className="keys-editor__confirm-text">
            {pending.owner !== null
              ? t('keys-conflict', {
                  chord: show(pending.chord),
                  command: titleOfId(pending.owner),
                })
              : t('keys-shell-warning', { chord: show(pending.chord) })}
          </p>
          <button
            type="button"
            className="btn btn--primary"
            onClick={() => {
              setPending(null);
              void add(pending.id, pending.chord);
            }}
          >
            {t('keys-assign-anyway')}
          </button>
          <button type="button" className="btn btn--ghost" onClick={() => setPending(null)}>
            {t('keys-cancel')}
          </button>
        </div>
      )}
      {groups.map(({ category, rows }) => (
        <section
          key={category}
          className="keys-editor__group"
          aria-labelledby={`keys-editor-${category}`}
        >
          <h3 id={`keys-editor-${category}`} className="keys-editor__heading">
            {t(categoryTitleId(category))}
          </h3>
          {rows.map((def) => {
            const title = titleOf(def);
            const chords = resolved.byCommand[def.id];
            const overridden = Object.hasOwn(bindings, def.id);
            const defaults = defaultShortcuts(def, mac);
            const isRecording = recording === def.id;
            return (
              <div
                key={def.id}
                className="keys-editor__row"
                data-command={def.id}
                data-modified={overridden ? '' : undefined}
              >
                <span className="keys-editor__title">{title}</span>
                <span className="keys-editor__chords ltr" dir="ltr">
                  {chords.length === 0 ? (
                    <span className="muted">{t('keys-none')}</span>
                  ) : (
                    chords.map((chord) => (
                      <span
                        key={chord}
                        className="keys-editor__chord"
                        data-chord={chord}
                        data-conflict={Object.hasOwn(resolved.conflicts, chord) ? '' : undefined}
                      >
                        <kbd className="kbd">{show(chord)}</kbd>
                        <button
                          type="button"
                          className="keys-editor__remove"
                          aria-label={t('keys-remove', { chord: show(chord), command: title })}
                          onClick={() =>
                            void assign(
                              def.id,
                              chords.filter((c) => c !== chord),
                            )
                          }
                        >
                          ×
                        </button>
                      </span>
                    ))
                  )}
                </span>
                <span className="keys-editor__actions">
                  <button
                    type="button"
                    className="btn btn--ghost keys-editor__add"
                    aria-label={t('keys-add-for', { command: title })}
                    aria-pressed={isRecording}
                    onClick={() => setRecording(isRecording ? null : def.id)}
                  >
                    {t(isRecording ? 'keys-recording' : 'keys-add')}
                  </button>
                  {overridden && (
                    <button
                      type="button"
                      className="btn btn--ghost keys-editor__reset"
                      title={defaults.length > 0 ? defaults.map(show).join(', ') : t('keys-none')}
                      onClick={() => void store(resetShortcuts(bindings, def.id))}
                    >
                      {t('keys-reset')}
                    </button>
                  )}
                </span>
              </div>
            );
          })}
        </section>
      ))}
      {groups.length === 0 && <p className="muted">{t('settings-no-results')}</p>}
    </div>
  );
}
