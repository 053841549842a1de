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
import type { UiAuditRequest } from '../../../bridge/types';
import type { CompletionEngine, CompletionResult, Suggestion } from '../../completion';
import type { HistoryItem } from '../blocks/history';
import type { Translate } from '../../i18n';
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
import type { HeldPaste, PasteChoice } from './PasteGuard';
import {
  analyzePaste,
  handOverForm,
  joinWrapped,
  looksWrapped,
  needsGuard,
  normalizeLines,
  runForm,
} from './pasteGuard';
import { HistoryNavigator, nextSuggestionWord, submitText } from './text';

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

export interface ComposerEditorProps {
  active: boolean;
  /** The commands recall and suggestions use, newest first. */
  historyCommands: readonly string[];
  suggestions: boolean;
  tabAcceptsSuggestion: boolean;
  pasteGuard: boolean;
  t: Translate;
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
  /** Ctrl+R: the history panel opens, searching for `query`. */
  onHistory(query: string): void;
  record(request: UiAuditRequest): void;
}

/** A wrapped paste that was joined into one line, until the user keeps its lines or moves on. */
export interface JoinNote {
  pasted: string;
  joined: string;
  at: number;
  lines: number;
}

/** What the editor holds beside its text, for the host to show. */
export interface ComposerState {
  attached: readonly string[];
  guard: HeldPaste | null;
  note: JoinNote | null;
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

const setText = (v: EditorView, text: string) =>
  v.dispatch({
    changes: { from: 0, to: v.state.doc.length, insert: text },
    selection: { anchor: text.length },
    scrollIntoView: true,
  });

/**
 * The composer's CodeMirror editor with its keys, completion, recall, paste rules and
 * attachments. Made once for its element; every callback reads the props given last to `update`.
 */
export class ComposerEditor implements ComposerHandle {
  readonly view: EditorView;

  private props: ComposerEditorProps;
  private readonly parent: HTMLElement;
  private nav: HistoryNavigator;
  private current: ComposerState = { attached: [], guard: null, note: null };
  private readonly listeners = new Set<() => void>();
  private disposed = false;
  // A Tab or Ctrl+Space answer waiting to be shown as a list, tied to the text it was made for.
  private held: { result: CompletionResult; text: string; head: number } | null = null;
  private asking = false;

  constructor(parent: HTMLElement, props: ComposerEditorProps) {
    this.parent = parent;
    this.props = props;
    this.nav = new HistoryNavigator(props.historyCommands);
    this.view = new EditorView({
      parent,
      state: EditorState.create({ doc: '', extensions: this.extensions() }),
    });
    parent.quorvaneComposer = this.view;
    this.configure();
  }

  get state(): ComposerState {
    return this.current;
  }

  /** Calls `listener` whenever `state` changes; returns the way to stop. */
  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Takes the host's current props: editability, placeholder and suggestions follow them. */
  update(props: ComposerEditorProps): void {
    const before = this.props;
    this.props = props;
    if (this.disposed) return;
    if (props.historyCommands !== before.historyCommands) {
      this.nav = new HistoryNavigator(props.historyCommands);
    }
    if (
      props.active !== before.active ||
      props.historyCommands !== before.historyCommands ||
      props.suggestions !== before.suggestions ||
      props.t !== before.t
    ) {
      this.configure();
    }
  }

  dispose(): void {
    if (this.disposed) return;
    this.disposed = true;
    this.listeners.clear();
    delete this.parent.quorvaneComposer;
    this.view.destroy();
  }

  focus(): void {
    this.view.focus();
  }

  hasFocus(): boolean {
    return this.view.hasFocus;
  }

  attach(paths: readonly string[]): void {
    const next = [...this.current.attached];
    for (const path of paths) if (!next.includes(path)) next.push(path);
    this.set({ attached: next });
  }

  detach(path: string): void {
    this.set({ attached: this.current.attached.filter((p) => p !== path) });
  }

  paste(text: string): void {
    const v = this.view;
    if (!this.takePaste(text)) v.dispatch(v.state.replaceSelection(text));
  }

  type(text: string): void {
    const v = this.view;
    v.dispatch(v.state.replaceSelection(text), { userEvent: 'input.type' });
  }

  submit(): void {
    this.run();
  }

  restore(command: string): void {
    const v = this.view;
    if (v.state.doc.length > 0) return;
    v.dispatch({
      changes: { from: 0, insert: command },
      selection: { anchor: 0, head: command.length },
      scrollIntoView: true,
    });
  }

  interrupt(): boolean {
    const v = this.view;
    if (v.state.doc.length === 0) return false;
    this.nav.end();
    v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: '' } });
    return true;
  }

  /** The answer to a held paste. */
  decide(choice: PasteChoice): void {
    const held = this.current.guard;
    if (!held || this.disposed) return;
    const v = this.view;
    this.set({ guard: null });
    this.props.record({
      action: 'ui.composer.paste.guard',
      outcome: choice === 'cancel' ? 'denied' : 'success',
      details: { lines: held.analysis.lines, risks: held.analysis.risks, choice },
    });
    if (choice === 'paste') v.dispatch(v.state.replaceSelection(normalizeLines(held.text)));
    if (choice === 'join') v.dispatch(v.state.replaceSelection(joinWrapped(held.text)));
    v.focus();
  }

  /** Puts back the lines of a joined paste, if the joined text is still there. */
  keepLines(): void {
    const n = this.current.note;
    if (!n || this.disposed) return;
    const v = this.view;
    const restored = v.state.sliceDoc(n.at, n.at + n.joined.length) === n.joined;
    if (restored) {
      v.dispatch({
        changes: { from: n.at, to: n.at + n.joined.length, insert: n.pasted },
        selection: { anchor: n.at + n.pasted.length },
      });
    }
    this.props.record({
      action: 'ui.composer.paste.join',
      outcome: 'success',
      details: { lines: n.lines, choice: 'keep-lines', restored },
    });
    this.set({ note: null });
  }

  dismissNote(): void {
    this.set({ note: null });
  }

  /** A command picked in the history panel: it replaces the text, and runs when `run`. */
  pick(item: HistoryItem, run: boolean): void {
    if (this.disposed) return;
    const v = this.view;
    this.props.record({
      action: 'ui.composer.history.pick',
      details: { via: run ? 'run' : 'insert', source: item.fromShell ? 'shell' : 'quorvane' },
    });
    v.dispatch({
      changes: { from: 0, to: v.state.doc.length, insert: item.command },
      selection: { anchor: item.command.length },
    });
    this.nav.end();
    if (run) this.run();
    v.focus();
  }

  private set(patch: Partial<ComposerState>): void {
    this.current = { ...this.current, ...patch };
    for (const listener of [...this.listeners]) listener();
  }

  private configure(): void {
    const { active, suggestions, historyCommands, t } = this.props;
    this.view.dispatch({
      effects: [
        compartment.reconfigure([
          EditorView.editable.of(active),
          EditorState.readOnly.of(!active),
          placeholder(t(active ? 'composer-placeholder' : 'composer-running')),
          EditorView.contentAttributes.of({ 'aria-label': t('composer-label') }),
        ]),
        setSuggestionConfig.of({ history: historyCommands, enabled: active && suggestions }),
      ],
    });
  }

  /** The paste rules: join a wrapped command, hold a risky or multi-line one, else paste. */
  private takePaste(text: string): boolean {
    const v = this.view;
    const p = this.props;
    const analysis = analyzePaste(text);
    const wrapped = analysis.lines > 1 && looksWrapped(text);
    if (wrapped && analysis.risks.length === 0) {
      const joined = joinWrapped(text);
      v.dispatch(v.state.replaceSelection(joined));
      const at = v.state.selection.main.head - joined.length;
      this.set({
        guard: null,
        note: { pasted: normalizeLines(text), joined, at, lines: analysis.lines },
      });
      p.record({
        action: 'ui.composer.paste.join',
        outcome: 'success',
        details: { lines: analysis.lines, chars: joined.length },
      });
      return true;
    }
    if (!p.pasteGuard || !needsGuard(analysis)) return false;
    this.set({ guard: { text, analysis, wrapped } });
    return true;
  }

  private applySuggestion(s: Suggestion, from: number, via: 'list' | 'tab'): void {
    const v = this.view;
    const to = v.state.selection.main.head;
    v.dispatch({
      changes: { from, to, insert: s.insert },
      selection: { anchor: from + s.insert.length },
      effects: completedWithSpace(s.insert, from + s.insert.length),
      userEvent: 'input.complete',
    });
    this.props.record({ action: 'ui.composer.completion.accept', details: { kind: s.kind, via } });
  }

  private toOptions(result: CompletionResult, lineFrom: number): EditorCompletionResult {
    return {
      from: lineFrom + result.from,
      filter: false,
      options: result.suggestions.slice(0, 50).map((s): Completion => ({
        label: s.label,
        detail: s.description,
        type: s.kind,
        apply: (_v, _c, from) => this.applySuggestion(s, from, 'list'),
      })),
    };
  }

  private async ask(line: string, column: number): Promise<CompletionResult | null> {
    try {
      return await this.props.engine().complete(line, column);
    } catch {
      return null;
    }
  }

  private async source(ctx: EditorCompletionContext): Promise<EditorCompletionResult | null> {
    if (this.disposed) return null;
    const line = ctx.state.doc.lineAt(ctx.pos);
    const held = this.held;
    this.held = null;
    if (held && held.text === ctx.state.doc.toString() && held.head === ctx.pos) {
      return this.toOptions(held.result, line.from);
    }
    const result = await this.ask(line.text, ctx.pos - line.from);
    if (ctx.aborted || !result || result.suggestions.length === 0) return null;
    return this.toOptions(result, line.from);
  }

  private sent(command: string | null): void {
    setText(this.view, '');
    this.nav.end();
    this.props.onSent(command);
  }

  private handOver(suffix: string): void {
    const p = this.props;
    if (!p.active) return;
    p.send(handOverForm(this.view.state.doc.toString(), p.bracketed(), suffix));
    this.sent(null);
  }

  /** Enter: the text and its attachments run at the shell. */
  private run(): boolean {
    const p = this.props;
    if (this.current.guard || !p.active) return true;
    const text = submitText(this.view.state.doc.toString(), this.current.attached);
    p.send(runForm(text, p.bracketed()));
    this.set({ attached: [] });
    this.sent(text);
    return true;
  }

  private complete(v: EditorView): boolean {
    if (completionStatus(v.state) === 'active') return moveCompletionSelection(true)(v);
    if (this.asking || completionStatus(v.state) === 'pending') return true;
    if (!this.props.active) return false;
    const text = v.state.doc.toString();
    const head = v.state.selection.main.head;
    const line = v.state.doc.lineAt(head);
    this.asking = true;
    void this.ask(line.text, head - line.from).then((result) => {
      this.asking = false;
      if (
        this.disposed ||
        v.state.doc.toString() !== text ||
        v.state.selection.main.head !== head
      ) {
        return;
      }
      const found = result?.suggestions ?? [];
      if (!result || found.length === 0) this.handOver('\t');
      else if (found.length === 1) this.applySuggestion(found[0], line.from + result.from, 'tab');
      else {
        this.held = { result, text, head };
        startCompletion(v);
      }
    });
    return true;
  }

  private accept(v: EditorView, via: 'all' | 'word' | 'tab'): boolean {
    const rest = currentSuggestion(v.state);
    if (rest === null) return false;
    const insert = via === 'word' ? nextSuggestionWord(rest) : rest;
    const end = v.state.doc.length;
    v.dispatch({
      changes: { from: end, insert },
      selection: { anchor: end + insert.length },
      userEvent: 'input.complete',
    });
    this.props.record({ action: 'ui.composer.suggestion.accept', details: { via } });
    return true;
  }

  private recall(v: EditorView, back: boolean): boolean {
    const head = v.state.selection.main.head;
    const line = v.state.doc.lineAt(head).number;
    if (back) {
      if (line !== 1) return false;
      const text = this.nav.back(v.state.doc.toString());
      if (text !== null) setText(v, text);
      return true;
    }
    if (line !== v.state.doc.lines || !this.nav.active) return false;
    const text = this.nav.forward();
    if (text !== null) setText(v, text);
    return true;
  }

  private escape(v: EditorView): boolean {
    if (currentSuggestion(v.state) !== null) {
      v.dispatch({ effects: hideSuggestion.of(null) });
      return true;
    }
    if (this.current.note) {
      this.set({ note: null });
      return true;
    }
    if (this.current.guard) {
      this.decide('cancel');
      return true;
    }
    return false;
  }

  private bindings(): KeyBinding[] {
    const p = () => this.props;
    const withSuggestion = (via: 'all' | 'word') => (v: EditorView) => this.accept(v, via);
    return [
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
          (completionStatus(v.state) === null &&
            p().tabAcceptsSuggestion &&
            this.accept(v, 'tab')) ||
          this.complete(v),
        shift: (v) =>
          completionStatus(v.state) === 'active' ? moveCompletionSelection(false)(v) : false,
      },
      { key: 'Escape', run: (v) => this.escape(v) },
      { key: 'Enter', run: () => this.run() },
      { key: 'Shift-Enter', run: insertNewline },
      { key: 'Alt-Enter', run: insertNewline },
      { key: 'ArrowUp', run: (v) => this.recall(v, true) },
      { key: 'ArrowDown', run: (v) => this.recall(v, false) },
      {
        key: 'Ctrl-r',
        run: (v) => {
          if (!p().active) return false;
          p().onHistory(v.state.doc.toString());
          p().record({ action: 'ui.composer.history.open' });
          return true;
        },
      },
      {
        key: 'Ctrl-Shift-r',
        run: () => {
          if (!p().active) return false;
          this.handOver('\x12');
          return true;
        },
      },
      {
        key: 'Ctrl-c',
        run: (v) => {
          this.nav.end();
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
  }

  private extensions() {
    return [
      autocompletion({
        override: [(ctx) => this.source(ctx)],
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
              const name = this.props.t(`completion-kind-${kind}`);
              span.title = name;
              span.setAttribute('aria-label', name);
              return span;
            },
          },
        ],
      }),
      Prec.highest(keymap.of(this.bindings())),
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
        paste: (event) => {
          const text = event.clipboardData?.getData('text/plain') ?? '';
          if (text === '' || !this.takePaste(text)) return false;
          event.preventDefault();
          return true;
        },
      }),
      EditorView.updateListener.of((u) => {
        const typed = u.transactions.some((x) => x.isUserEvent('input') || x.isUserEvent('delete'));
        if (typed) {
          this.nav.end();
          if (this.current.note) this.set({ note: null });
        }
      }),
    ];
  }
}
