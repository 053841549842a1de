import type { ISearchOptions, SearchAddon } from '@xterm/addon-search';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';
import { useI18n } from '../i18n';
import { IconButton } from '../theme';
import { findDecorations } from './options';

interface Flags {
  caseSensitive: boolean;
  wholeWord: boolean;
  regex: boolean;
}

function validPattern(text: string, flags: Flags): boolean {
  if (!flags.regex) return true;
  try {
    new RegExp(text);
    return true;
  } catch {
    return false;
  }
}

export function FindBar({
  search,
  opened,
  onClose,
}: {
  search: SearchAddon;
  /** Grows each time the bar is asked for; the field then takes the focus again. */
  opened: number;
  /** `searched`: a search ran, so the terminal's selection is the bar's match, not the user's. */
  onClose: (searched: boolean) => void;
}) {
  const { t } = useI18n();
  const [text, setText] = useState('');
  const [flags, setFlags] = useState<Flags>({
    caseSensitive: false,
    wholeWord: false,
    regex: false,
  });
  const [results, setResults] = useState<{ index: number; count: number } | null>(null);
  const input = useRef<HTMLInputElement>(null);
  const searched = useRef(false);
  const valid = validPattern(text, flags);

  useEffect(() => {
    input.current?.focus();
    input.current?.select();
  }, [opened]);

  useEffect(() => {
    const sub = search.onDidChangeResults((r) =>
      setResults({ index: r.resultIndex, count: r.resultCount }),
    );
    return () => {
      sub.dispose();
      search.clearDecorations();
    };
  }, [search]);

  const options = (incremental: boolean): ISearchOptions => ({
    ...flags,
    incremental,
    decorations: findDecorations(),
  });

  // Typing searches again from where the current match is.
  useEffect(() => {
    if (text === '' || !valid) {
      search.clearDecorations();
      return;
    }
    searched.current = true;
    search.findNext(text, options(true));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [text, flags, valid, search]);

  const step = (back: boolean) => {
    if (text === '' || !valid) return;
    searched.current = true;
    if (back) search.findPrevious(text, options(false));
    else search.findNext(text, options(false));
  };

  const close = () => {
    search.clearDecorations();
    onClose(searched.current);
  };

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      step(e.shiftKey);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      e.stopPropagation();
      e.nativeEvent.stopImmediatePropagation();
      close();
    }
  };

  let status = '';
  if (!valid) status = t('find-invalid');
  else if (text !== '' && results) {
    status =
      results.count > 0
        ? t('find-results', { current: results.index + 1, total: results.count })
        : t('find-none');
  } else if (text !== '') status = t('find-none');

  const toggle = (key: keyof Flags, label: string, title: string) => (
    <button
      type="button"
      className="find__toggle ltr"
      aria-pressed={flags[key]}
      title={title}
      aria-label={title}
      onClick={() => setFlags((f) => ({ ...f, [key]: !f[key] }))}
    >
      {label}
    </button>
  );

  return (
    <div className="find" role="search" onKeyDown={onKeyDown}>
      <input
        ref={input}
        className="find__input"
        type="text"
        value={text}
        aria-label={t('find-label')}
        placeholder={t('find-placeholder')}
        aria-invalid={!valid || undefined}
        spellCheck={false}
        onChange={(e) => setText(e.target.value)}
      />
      {toggle('caseSensitive', 'Aa', t('find-match-case'))}
      {toggle('wholeWord', 'ab', t('find-whole-word'))}
      {toggle('regex', '.*', t('find-regex'))}
      <span className="find__status" role="status" data-invalid={!valid || undefined}>
        {status}
      </span>
      <IconButton
        icon="chevronUp"
        label={t('find-previous')}
        size={14}
        onClick={() => step(true)}
      />
      <IconButton icon="chevronDown" label={t('find-next')} size={14} onClick={() => step(false)} />
      <IconButton icon="close" label={t('find-close')} size={14} onClick={close} />
    </div>
  );
}
