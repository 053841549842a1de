import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useI18n } from '../../i18n';
import { matchHistory, type HistoryItem } from './history';
import './blocks.css';

export interface HistoryPanelProps {
  items: readonly HistoryItem[];
  initialQuery: string;
  onPick(item: HistoryItem, run: boolean): void;
  /** `escaped` is true when the user pressed Escape, false when the panel lost the focus. */
  onClose(escaped: boolean): void;
  /** Whether the run modifier is Cmd (macOS) rather than Ctrl. */
  mac?: boolean;
}

const onMac = () => typeof navigator !== 'undefined' && /Mac/i.test(navigator.platform);

function Marked({ text, marks }: { text: string; marks: [number, number][] }) {
  const out: ReactNode[] = [];
  let at = 0;
  for (const [from, to] of marks) {
    if (from > at) out.push(text.slice(at, from));
    out.push(<mark key={from}>{text.slice(from, to)}</mark>);
    at = to;
  }
  if (at < text.length) out.push(text.slice(at));
  return <>{out}</>;
}

/** A searchable list of earlier commands, shown above the composer. */
export function HistoryPanel(props: HistoryPanelProps) {
  const { t } = useI18n();
  const mac = props.mac ?? onMac();
  const [query, setQuery] = useState(props.initialQuery);
  const [active, setActive] = useState(0);
  const field = useRef<HTMLInputElement>(null);
  const list = useRef<HTMLUListElement>(null);
  const matches = useMemo(() => matchHistory(props.items, query), [props.items, query]);
  const highlighted = matches.length === 0 ? -1 : Math.min(active, matches.length - 1);

  useEffect(() => {
    field.current?.focus();
  }, []);
  useEffect(() => {
    const row = list.current?.querySelector<HTMLElement>(`[data-index="${highlighted}"]`);
    row?.scrollIntoView?.({ block: 'nearest' });
  }, [highlighted]);

  const move = (by: number) => {
    if (matches.length === 0) return;
    setActive((highlighted + by + matches.length) % matches.length);
  };
  const pick = (run: boolean) => {
    const m = matches[highlighted];
    if (m) props.onPick(m.item, run);
  };
  const onKeyDown = (e: KeyboardEvent<HTMLInputElement>) => {
    e.stopPropagation();
    const ctrlOnly = e.ctrlKey && !e.metaKey && !e.altKey;
    const key = e.key.toLowerCase();
    let handled = true;
    if (e.key === 'ArrowDown' || (ctrlOnly && (key === 'n' || key === 'r'))) move(1);
    else if (e.key === 'ArrowUp' || (ctrlOnly && key === 'p')) move(-1);
    else if (e.key === 'Enter') pick(mac ? e.metaKey : e.ctrlKey);
    else if (e.key === 'Tab') pick(false);
    else if (e.key === 'Escape') props.onClose(true);
    else handled = false;
    if (handled) e.preventDefault();
  };

  return (
    <div
      className="history"
      role="dialog"
      aria-label={t('history-title')}
      onBlur={(e) => {
        if (!e.currentTarget.contains(e.relatedTarget as Node | null)) props.onClose(false);
      }}
    >
      <div className="history__head">
        <strong>{t('history-title')}</strong>
        <span className="history__count">{t('history-count', { count: matches.length })}</span>
      </div>
      <input
        ref={field}
        className="input history__search"
        aria-label={t('history-search')}
        value={query}
        dir="auto"
        spellCheck={false}
        onChange={(e) => {
          setQuery(e.target.value);
          setActive(0);
        }}
        onKeyDown={onKeyDown}
      />
      {matches.length === 0 ? (
        <p className="history__empty">{t('history-empty')}</p>
      ) : (
        <ul ref={list} className="history__list" role="listbox" aria-label={t('history-title')}>
          {matches.map((m, i) => (
            <li
              key={m.item.command}
              role="option"
              data-index={i}
              aria-selected={i === highlighted}
              className="history__row"
              onMouseEnter={() => setActive(i)}
              // Keep the focus in the field so the click is not taken for leaving the panel.
              onMouseDown={(e) => e.preventDefault()}
              onClick={() => props.onPick(m.item, false)}
            >
              <code className="history__command" dir="ltr">
                <Marked text={m.item.command} marks={m.marks} />
              </code>
              {m.item.here && <span className="history__tag">{t('history-tag-here')}</span>}
              {m.item.fromShell && <span className="history__tag">{t('history-tag-shell')}</span>}
            </li>
          ))}
        </ul>
      )}
      <p className="history__hint">{t('history-hint', { run: mac ? '⌘↩' : 'Ctrl+Enter' })}</p>
    </div>
  );
}
