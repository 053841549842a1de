import {
  autocompletion,
  completionStatus,
  moveCompletionSelection,
  startCompletion,
  type Completion,
  type CompletionContext as EditorCompletionContext,
  type CompletionResult as EditorCompletionResult,
} from '@codemirror/autocomplete';
import { defaultKeymap, history, historyKeymap, insertNewline } from '@codemirror/commands';
import { Compartment, EditorState, Prec } from '@codemirror/state';
import { EditorView, keymap, placeholder, type KeyBinding } from '@codemirror/view';
import { useEffect, useImperativeHandle, useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { UiAuditRequest } from '../../../bridge/types';
import type { CompletionEngine, CompletionResult, Suggestion } from '../../completion';
import { HistoryPanel } from '../blocks/HistoryPanel';
import type { HistoryItem } from '../blocks/history';
import { useI18n } from '../../i18n';
import {
  completedWithSpace,
  completionSpaceTyping,
  composerLook,
  currentSuggestion,
  hideSuggestion,
  localRepaint,
  setSuggestionConfig,
  shellLanguage,
  suggestionDecorations,
  suggestionField,
} from './editor';
import { PasteGuard, type HeldPaste } from './PasteGuard';
import {
  analyzePaste,
  handOverForm,
  joinWrapped,
  looksWrapped,
  needsGuard,
  normalizeLines,
  runForm,
} from './pasteGuard';
import {
  baseName,
  folderLabel,
  HistoryNavigator,
  isImageName,
  nextSuggestionWord,
  submitText,
} from './text';

/** What the host may ask of its composer. */
export interface ComposerHandle {
  focus(): void;
  /** Adds the paths not yet attached. */
  attach(paths: readonly string[]): void;
  /** A paste that reached the pane's terminal while the composer takes the input. */
  paste(text: string): void;
  /** A key typed into the terminal while the composer takes the input. */
  type(text: string): void;
  /** Enter pressed at the terminal while the composer takes the input. */
  submit(): void;
  /**
   * Puts back a line the shell did not run, unless something has been typed since, selected so
   * that the next thing typed replaces it.
   */
  restore(command: string): void;
  /** Ctrl+C pressed at the terminal: clears the text; false when there was none to clear. */
  interrupt(): boolean;
  hasFocus(): boolean;
}

export interface ComposerProps {
  ref?: React.Ref<ComposerHandle>;
  /** Hidden keeps the editor and its state; only the view goes. */
  hidden?: boolean;
  active: boolean;
  /** The history panel's items; their commands are what recall and suggestions use. */
  historyItems: readonly HistoryItem[];
  folder: string | null;
  branch: string | null;
  suggestions: boolean;
  tabAcceptsSuggestion: boolean;
  pasteGuard: boolean;
  /** A completion engine over the pane's current folder and history. */
  engine(): CompletionEngine;
  /** Writes to the session; failures are the host's to ignore. */
  send(data: string): void;
  /** Whether the shell asked for bracketed paste. */
  bracketed(): boolean;
  /**
   * The text went to the shell: the composer waits for the next prompt. `command` is the line
   * submitted to run, null when the text was handed to the shell's own editor.
   */
  onSent(command: string | null): void;
  onTogglePassthrough(): void;
  onOpenFile(path: string): void;
  record(request: UiAuditRequest): void;
}

interface JoinNote {
  pasted: string;
  joined: string;
  at: number;
  lines: number;
}

const kindMarks: Record<string, string> = {
  command: '$',
  subcommand: '›',
  option: '-',
  value: '=',
  file: '·',
  folder: '/',
  history: '↺',
};

// One compartment serves every composer: it only names the slot each editor reconfigures.
const compartment = new Compartment();

declare global {
  interface HTMLElement {
    /** The composer's editor, on its host element, for tests and tools. */
    quorvaneComposer?: EditorView;
  }
}

const isMac = typeof navigator !== 'undefined' && /Mac/.test(navigator.platform);

export function Composer({ ref, ...props }: ComposerProps) {
  const { t } = useI18n();
  const host = useRef<HTMLDivElement>(null);
  const viewRef = useRef<EditorView | null>(null);
  const latest = useRef(props);
  const tr = useRef(t);
  const [attached, setAttached] = useState<string[]>([]);
  const attachedRef = useRef(attached);
  const [guard, setGuard] = useState<HeldPaste | null>(null);
  const guardRef = useRef(guard);
  const [note, setNote] = useState<JoinNote | null>(null);
  const noteRef = useRef(note);
  const historyCommands = useMemo(
    () => props.historyItems.map((i) => i.command),
    [props.historyItems],
  );
  const nav = useMemo(() => new HistoryNavigator(historyCommands), [historyCommands]);
  const [historyQuery, setHistoryQuery] = useState<string | null>(null);
  const navRef = useRef(nav);
  const submitRef = useRef<(v: EditorView) => boolean>(() => false);
  useLayoutEffect(() => {
    latest.current = props;
    tr.current = t;
    attachedRef.current = attached;
    guardRef.current = guard;
    noteRef.current = note;
    navRef.current = nav;
  });

  /** The paste rules: join a wrapped command, hold a risky or multi-line one, else paste. */
  const takePaste = (v: EditorView, text: string): boolean => {
    const p = latest.current;
    const analysis = analyzePaste(text);
    const wrapped = analysis.lines > 1 && looksWrapped(text);
    if (wrapped && analysis.risks.length === 0) {
      const joined = joinWrapped(text);
      v.dispatch(v.state.replaceSelection(joined));
      const at = v.state.selection.main.head - joined.length;
      setGuard(null);
      setNote({ pasted: normalizeLines(text), joined, at, lines: analysis.lines });
      p.record({
        action: 'ui.composer.paste.join',
        outcome: 'success',
        details: { lines: analysis.lines, chars: joined.length },
      });
      return true;
    }
    if (!p.pasteGuard || !needsGuard(analysis)) return false;
    setGuard({ text, analysis, wrapped });
    return true;
  };

  const decide = (choice: 'paste' | 'join' | 'cancel') => {
    const held = guardRef.current;
    const v = viewRef.current;
    if (!held || !v) return;
    setGuard(null);
    latest.current.record({
      action: 'ui.composer.paste.guard',
      outcome: choice === 'cancel' ? 'denied' : 'success',
      details: { lines: held.analysis.lines, risks: held.analysis.risks, choice },
    });
    if (choice === 'paste') v.dispatch(v.state.replaceSelection(normalizeLines(held.text)));
    if (choice === 'join') v.dispatch(v.state.replaceSelection(joinWrapped(held.text)));
    v.focus();
  };

  const keepLines = () => {
    const n = noteRef.current;
    const v = viewRef.current;
    if (!n || !v) return;
    const restored = v.state.sliceDoc(n.at, n.at + n.joined.length) === n.joined;
    if (restored) {
      v.dispatch({
        changes: { from: n.at, to: n.at + n.joined.length, insert: n.pasted },
        selection: { anchor: n.at + n.pasted.length },
      });
    }
    latest.current.record({
      action: 'ui.composer.paste.join',
      outcome: 'success',
      details: { lines: n.lines, choice: 'keep-lines', restored },
    });
    setNote(null);
  };

  useEffect(() => {
    const p = () => latest.current;
    // A Tab or Ctrl+Space answer waiting to be shown as a list, tied to the text it was made for.
    let held: { result: CompletionResult; text: string; head: number } | null = null;
    let asking = false;

    const docText = (v: EditorView) => v.state.doc.toString();
    const setText = (v: EditorView, text: string) =>
      v.dispatch({
        changes: { from: 0, to: v.state.doc.length, insert: text },
        selection: { anchor: text.length },
        scrollIntoView: true,
      });

    const applySuggestion = (
      v: EditorView,
      s: Suggestion,
      from: number,
      via: 'list' | 'tab',
    ): void => {
      const to = v.state.selection.main.head;
      v.dispatch({
        changes: { from, to, insert: s.insert },
        selection: { anchor: from + s.insert.length },
        effects: completedWithSpace(s.insert, from + s.insert.length),
        userEvent: 'input.complete',
      });
      p().record({ action: 'ui.composer.completion.accept', details: { kind: s.kind, via } });
    };

    const toOptions = (result: CompletionResult, lineFrom: number): EditorCompletionResult => ({
      from: lineFrom + result.from,
      filter: false,
      options: result.suggestions.slice(0, 50).map((s): Completion => ({
        label: s.label,
        detail: s.description,
        type: s.kind,
        apply: (v, _c, from) => applySuggestion(v, s, from, 'list'),
      })),
    });

    const ask = async (v: EditorView): Promise<CompletionResult | null> => {
      const line = v.state.doc.lineAt(v.state.selection.main.head);
      try {
        return await p()
          .engine()
          .complete(line.text, v.state.selection.main.head - line.from);
      } catch {
        return null;
      }
    };

    const source = async (ctx: EditorCompletionContext): Promise<EditorCompletionResult | null> => {
      const v = viewRef.current;
      if (!v) return null;
      const line = ctx.state.doc.lineAt(ctx.pos);
      if (held && held.text === ctx.state.doc.toString() && held.head === ctx.pos) {
        const { result } = held;
        held = null;
        return toOptions(result, line.from);
      }
      held = null;
      let result: CompletionResult | null;
      try {
        result = await p()
          .engine()
          .complete(line.text, ctx.pos - line.from);
      } catch {
        result = null;
      }
      if (ctx.aborted || !result || result.suggestions.length === 0) return null;
      return toOptions(result, line.from);
    };

    const sent = (v: EditorView, command: string | null) => {
      setText(v, '');
      navRef.current.end();
      p().onSent(command);
    };

    const handOver = (v: EditorView, suffix: string) => {
      if (!p().active) return;
      p().send(handOverForm(docText(v), p().bracketed(), suffix));
      sent(v, null);
    };

    const submit = (v: EditorView): boolean => {
      if (guardRef.current || !p().active) return true;
      const text = submitText(docText(v), attachedRef.current);
      p().send(runForm(text, p().bracketed()));
      setAttached([]);
      sent(v, text);
      return true;
    };

    submitRef.current = submit;

    const complete = (v: EditorView): boolean => {
      if (completionStatus(v.state) === 'active') return moveCompletionSelection(true)(v);
      if (asking || completionStatus(v.state) === 'pending') return true;
      if (!p().active) return false;
      const text = docText(v);
      const head = v.state.selection.main.head;
      asking = true;
      void ask(v).then((result) => {
        asking = false;
        if (viewRef.current !== v || docText(v) !== text || v.state.selection.main.head !== head) {
          return;
        }
        const found = result?.suggestions ?? [];
        if (!result || found.length === 0) handOver(v, '\t');
        else if (found.length === 1) {
          applySuggestion(v, found[0], v.state.doc.lineAt(head).from + result.from, 'tab');
        } else {
          held = { result, text, head };
          startCompletion(v);
        }
      });
      return true;
    };

    const accept = (v: EditorView, via: 'all' | 'word' | 'tab'): boolean => {
      const rest = currentSuggestion(v.state);
      if (rest === null) return false;
      const insert = via === 'word' ? nextSuggestionWord(rest) : rest;
      const end = v.state.doc.length;
      v.dispatch({
        changes: { from: end, insert },
        selection: { anchor: end + insert.length },
        userEvent: 'input.complete',
      });
      p().record({ action: 'ui.composer.suggestion.accept', details: { via } });
      return true;
    };

    const recall = (v: EditorView, back: boolean): boolean => {
      const head = v.state.selection.main.head;
      const line = v.state.doc.lineAt(head).number;
      if (back) {
        if (line !== 1) return false;
        const text = navRef.current.back(docText(v));
        if (text !== null) setText(v, text);
        return true;
      }
      if (line !== v.state.doc.lines || !navRef.current.active) return false;
      const text = navRef.current.forward();
      if (text !== null) setText(v, text);
      return true;
    };

    const escape = (v: EditorView): boolean => {
      if (currentSuggestion(v.state) !== null) {
        v.dispatch({ effects: hideSuggestion.of(null) });
        return true;
      }
      if (noteRef.current) {
        setNote(null);
        return true;
      }
      if (guardRef.current) {
        decide('cancel');
        return true;
      }
      return false;
    };

    const withSuggestion = (via: 'all' | 'word') => (v: EditorView) => accept(v, via);
    const bindings: KeyBinding[] = [
      { key: 'ArrowRight', run: withSuggestion('all') },
      { key: 'End', run: withSuggestion('all') },
      ...(isMac
        ? [
            { key: 'Mod-ArrowRight', run: withSuggestion('all') },
            { key: 'Ctrl-e', run: withSuggestion('all') },
          ]
        : []),
      { key: 'Alt-ArrowRight', run: withSuggestion('word') },
      { key: 'Ctrl-ArrowRight', run: withSuggestion('word') },
      {
        key: 'Tab',
        run: (v) =>
          (completionStatus(v.state) === null && p().tabAcceptsSuggestion && accept(v, 'tab')) ||
          complete(v),
        shift: (v) =>
          completionStatus(v.state) === 'active' ? moveCompletionSelection(false)(v) : false,
      },
      { key: 'Escape', run: escape },
      { key: 'Enter', run: submit },
      { key: 'Shift-Enter', run: insertNewline },
      { key: 'Alt-Enter', run: insertNewline },
      { key: 'ArrowUp', run: (v) => recall(v, true) },
      { key: 'ArrowDown', run: (v) => recall(v, false) },
      {
        key: 'Ctrl-r',
        run: (v) => {
          if (!p().active) return false;
          setHistoryQuery(docText(v));
          p().record({ action: 'ui.composer.history.open' });
          return true;
        },
      },
      {
        key: 'Ctrl-Shift-r',
        run: (v) => {
          if (!p().active) return false;
          handOver(v, '\x12');
          return true;
        },
      },
      {
        key: 'Ctrl-c',
        run: (v) => {
          navRef.current.end();
          if (v.state.doc.length > 0) setText(v, '');
          else p().send('\x03');
          return true;
        },
      },
      {
        key: 'Ctrl-d',
        run: (v) => {
          if (v.state.doc.length > 0) return false;
          p().send('\x04');
          return true;
        },
      },
      {
        key: 'Ctrl-l',
        run: () => {
          p().send('\x0c');
          return true;
        },
      },
      {
        key: 'Ctrl-Shift-Space',
        run: () => {
          p().onTogglePassthrough();
          return true;
        },
      },
    ];

    const view = new EditorView({
      parent: host.current!,
      state: EditorState.create({
        doc: '',
        extensions: [
          autocompletion({
            override: [source],
            activateOnTyping: false,
            closeOnBlur: true,
            maxRenderedOptions: 50,
            icons: false,
            interactionDelay: 0,
            addToOptions: [
              {
                position: 20,
                render: (c) => {
                  const span = document.createElement('span');
                  const kind = c.type ?? 'value';
                  span.className = `composer__kind composer__kind--${kind}`;
                  span.textContent = kindMarks[kind] ?? '';
                  const name = tr.current(`completion-kind-${kind}`);
                  span.title = name;
                  span.setAttribute('aria-label', name);
                  return span;
                },
              },
            ],
          }),
          Prec.highest(keymap.of(bindings)),
          suggestionField,
          suggestionDecorations,
          completionSpaceTyping,
          history(),
          keymap.of([...defaultKeymap, ...historyKeymap]),
          shellLanguage,
          composerLook,
          localRepaint,
          compartment.of([]),
          EditorView.contentAttributes.of({ 'aria-multiline': 'true', dir: 'ltr' }),
          EditorView.editorAttributes.of({ dir: 'ltr' }),
          EditorView.domEventHandlers({
            paste: (event, v) => {
              const text = event.clipboardData?.getData('text/plain') ?? '';
              if (text === '' || !takePaste(v, text)) return false;
              event.preventDefault();
              return true;
            },
          }),
          EditorView.updateListener.of((u) => {
            const typed = u.transactions.some(
              (x) => x.isUserEvent('input') || x.isUserEvent('delete'),
            );
            if (typed) {
              navRef.current.end();
              if (noteRef.current) setNote(null);
            }
          }),
        ],
      }),
    });
    viewRef.current = view;
    const parent = host.current!;
    parent.quorvaneComposer = view;
    return () => {
      delete parent.quorvaneComposer;
      view.destroy();
      viewRef.current = null;
    };
    // The editor lives as long as the composer; changing inputs reach it through `latest`.
  }, []);

  useImperativeHandle(
    ref,
    () => ({
      focus: () => viewRef.current?.focus(),
      attach: (paths) =>
        setAttached((list) => {
          const next = [...list];
          for (const path of paths) if (!next.includes(path)) next.push(path);
          return next;
        }),
      paste: (text) => {
        const v = viewRef.current;
        if (!v) return;
        if (!takePaste(v, text)) v.dispatch(v.state.replaceSelection(text));
      },
      type: (text) => {
        const v = viewRef.current;
        if (v) v.dispatch(v.state.replaceSelection(text), { userEvent: 'input.type' });
      },
      submit: () => {
        const v = viewRef.current;
        if (v) submitRef.current(v);
      },
      restore: (command) => {
        const v = viewRef.current;
        if (!v || v.state.doc.length > 0) return;
        v.dispatch({
          changes: { from: 0, insert: command },
          selection: { anchor: 0, head: command.length },
          scrollIntoView: true,
        });
      },
      interrupt: () => {
        const v = viewRef.current;
        if (!v || v.state.doc.length === 0) return false;
        navRef.current.end();
        v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: '' } });
        return true;
      },
      hasFocus: () => viewRef.current?.hasFocus ?? false,
    }),
    [],
  );

  // Editability, placeholder, accessible name and the suggestion's inputs follow the props.
  useEffect(() => {
    const v = viewRef.current;
    if (!v) return;
    v.dispatch({
      effects: [
        compartment.reconfigure([
          EditorView.editable.of(props.active),
          EditorState.readOnly.of(!props.active),
          placeholder(t(props.active ? 'composer-placeholder' : 'composer-running')),
          EditorView.contentAttributes.of({ 'aria-label': t('composer-label') }),
        ]),
        setSuggestionConfig.of({
          history: historyCommands,
          enabled: props.active && props.suggestions,
        }),
      ],
    });
  }, [props.active, historyCommands, props.suggestions, t]);

  const pickHistory = (item: HistoryItem, run: boolean) => {
    const v = viewRef.current;
    setHistoryQuery(null);
    if (!v) return;
    latest.current.record({
      action: 'ui.composer.history.pick',
      details: { via: run ? 'run' : 'insert', source: item.fromShell ? 'shell' : 'quorvane' },
    });
    v.dispatch({
      changes: { from: 0, to: v.state.doc.length, insert: item.command },
      selection: { anchor: item.command.length },
    });
    navRef.current.end();
    if (run) submitRef.current(v);
    v.focus();
  };

  const keepFocus = (e: React.MouseEvent) => e.preventDefault();
  return (
    <div className="composer" data-active={props.active || undefined} hidden={props.hidden}>
      {historyQuery !== null && (
        <HistoryPanel
          items={props.historyItems}
          initialQuery={historyQuery}
          onPick={pickHistory}
          onClose={(escaped) => {
            setHistoryQuery(null);
            if (escaped) viewRef.current?.focus();
          }}
        />
      )}
      {guard && <PasteGuard held={guard} onChoice={decide} />}
      {note && (
        <div className="composer__note" role="status">
          <span>{t('paste-joined-note', { count: note.lines })}</span>
          <button type="button" className="btn btn--ghost" onClick={keepLines}>
            {t('paste-joined-keep')}
          </button>
          <button
            type="button"
            className="btn btn--ghost composer__close"
            aria-label={t('paste-joined-dismiss')}
            title={t('paste-joined-dismiss')}
            onClick={() => setNote(null)}
          >
            ×
          </button>
        </div>
      )}
      {attached.length > 0 && (
        <ul
          className="composer__chips"
          aria-label={t('attach-list-label', { count: attached.length })}
        >
          {attached.map((path) => {
            const name = baseName(path);
            return (
              <li key={path} className="composer__chip" title={path}>
                <span className="composer__chip-icon" aria-hidden="true">
                  {isImageName(name) ? '🖼' : '📄'}
                </span>
                <button
                  type="button"
                  className="composer__chip-name"
                  aria-label={t('attach-open', { name })}
                  onMouseDown={keepFocus}
                  onClick={() => latest.current.onOpenFile(path)}
                >
                  {name}
                </button>
                <button
                  type="button"
                  className="composer__chip-remove"
                  aria-label={t('attach-remove', { name })}
                  title={t('attach-remove', { name })}
                  onMouseDown={keepFocus}
                  onClick={() => setAttached((list) => list.filter((p) => p !== path))}
                >
                  ×
                </button>
              </li>
            );
          })}
        </ul>
      )}
      <div className="composer__row">
        {props.folder !== null && (
          <span className="composer__folder" title={props.folder}>
            {folderLabel(props.folder)}
          </span>
        )}
        {props.folder !== null && props.branch && (
          <span className="composer__branch">⎇ {props.branch}</span>
        )}
        <div ref={host} className="composer__editor ltr" />
      </div>
    </div>
  );
}
