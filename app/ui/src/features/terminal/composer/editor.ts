import { completionStatus } from '@codemirror/autocomplete';
import { HighlightStyle, StreamLanguage, syntaxHighlighting } from '@codemirror/language';
import { shell } from '@codemirror/legacy-modes/mode/shell';
import { StateEffect, StateField, type EditorState, type Extension } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, WidgetType, type ViewUpdate } from '@codemirror/view';
import { tags } from '@lezer/highlight';
import { suggestionFor } from './text';

// The CodeMirror pieces of the composer that hold no React state: shell colouring, the look, and
// the grey suggestion drawn after the text.

const highlight = HighlightStyle.define([
  { tag: [tags.keyword, tags.controlKeyword], color: 'var(--qv-color-accent)' },
  { tag: [tags.string, tags.special(tags.string)], color: 'var(--qv-color-status-success)' },
  {
    tag: [tags.comment, tags.lineComment],
    color: 'var(--qv-color-text-muted)',
    fontStyle: 'italic',
  },
  { tag: [tags.variableName, tags.propertyName], color: 'var(--qv-ansi-magenta)' },
  { tag: [tags.operator, tags.punctuation], color: 'var(--qv-color-text-secondary)' },
  { tag: [tags.number, tags.atom], color: 'var(--qv-ansi-cyan)' },
]);

export const shellLanguage: Extension = [
  StreamLanguage.define(shell),
  syntaxHighlighting(highlight),
];

export const composerLook = EditorView.theme({
  '&': { maxBlockSize: '12em', fontSize: '13px', background: 'transparent' },
  '&.cm-focused': { outline: 'none' },
  '.cm-scroller': { fontFamily: 'var(--qv-font-mono)', lineHeight: '1.5', overflow: 'auto' },
  '.cm-content': { padding: '4px 0', caretColor: 'var(--qv-color-text-primary)' },
  '.cm-line': { padding: '0 2px' },
  '.cm-placeholder': { color: 'var(--qv-color-text-muted)' },
});

export interface SuggestionConfig {
  history: readonly string[];
  /** The composer is active and suggestions are switched on. */
  enabled: boolean;
}

interface SuggestionValue {
  config: SuggestionConfig;
  /** Escape hid it; any change of the text shows it again. */
  hidden: boolean;
  rest: string | null;
}

export const setSuggestionConfig = StateEffect.define<SuggestionConfig>();
export const hideSuggestion = StateEffect.define<null>();

function restFor(state: EditorState, value: Omit<SuggestionValue, 'rest'>): string | null {
  if (!value.config.enabled || value.hidden) return null;
  const sel = state.selection.main;
  if (!sel.empty || sel.head !== state.doc.length) return null;
  if (completionStatus(state) !== null) return null;
  return suggestionFor(state.doc.toString(), value.config.history);
}

class GhostWidget extends WidgetType {
  constructor(readonly text: string) {
    super();
  }
  eq(other: GhostWidget) {
    return other.text === this.text;
  }
  toDOM() {
    const span = document.createElement('span');
    span.className = 'composer__ghost';
    span.setAttribute('aria-hidden', 'true');
    span.textContent = this.text;
    return span;
  }
  ignoreEvent() {
    return false;
  }
}

/** The grey rest of a history command; needs the autocompletion extension placed before it. */
export const suggestionField = StateField.define<SuggestionValue>({
  create: () => ({ config: { history: [], enabled: false }, hidden: false, rest: null }),
  update(value, tr) {
    let { config, hidden } = value;
    if (tr.docChanged) hidden = false;
    for (const e of tr.effects) {
      if (e.is(setSuggestionConfig)) config = e.value;
      if (e.is(hideSuggestion)) hidden = true;
    }
    const rest = restFor(tr.state, { config, hidden });
    if (config === value.config && hidden === value.hidden && rest === value.rest) return value;
    return { config, hidden, rest };
  },
});

/** The suggestion's decoration, placed at the end of the text. */
export const suggestionDecorations = EditorView.decorations.compute(
  [suggestionField, 'doc'],
  (state) => {
    const rest = state.field(suggestionField).rest;
    if (rest === null) return Decoration.none;
    const end = state.doc.length;
    return Decoration.set([
      Decoration.widget({ widget: new GhostWidget(rest), side: 1 }).range(end),
    ]);
  },
);

export const currentSuggestion = (state: EditorState): string | null =>
  state.field(suggestionField, false)?.rest ?? null;

const markCompletionSpace = StateEffect.define<number | null>();

/** Where the cursor sits right after the space an accepted completion ended with, or null. */
const completionSpace = StateField.define<number | null>({
  create: () => null,
  update(value, tr) {
    for (const e of tr.effects) if (e.is(markCompletionSpace)) return e.value;
    return tr.docChanged || tr.selection ? null : value;
  },
});

/** The effect an accepted completion adds when what it inserted, ending at `end`, ends with a space. */
export const completedWithSpace = (insert: string, end: number): StateEffect<number | null>[] =>
  insert.endsWith(' ') ? [markCompletionSpace.of(end)] : [];

/**
 * A space typed right after the one an accepted completion put there takes its place, as a
 * shell's own completion does, so `git ch` Tab, Enter, then a space still reads `git checkout `.
 */
export const completionSpaceTyping: Extension = [
  completionSpace,
  EditorView.inputHandler.of((view, from, to, text) => {
    const at = view.state.field(completionSpace, false);
    const sel = view.state.selection.main;
    if (text !== ' ' || at == null || from !== at || to !== at || !sel.empty || sel.head !== at)
      return false;
    view.dispatch({ effects: markCompletionSpace.of(null) });
    return true;
  }),
];

/**
 * WebKit repaints the whole window when a node leaves an editable element that holds the
 * selection, and the editor replaces nodes of its lines on most edits (a token, the placeholder,
 * the suggestion). So the selection is let go while the editor redraws and put back after: a key
 * then repaints the composer's lines alone.
 */
const selectionAside = ViewPlugin.fromClass(
  class {
    released = false;
    update(u: ViewUpdate) {
      const redraws =
        u.docChanged || u.transactions.some((tr) => tr.reconfigured || tr.effects.length > 0);
      const selection = u.view.contentDOM.ownerDocument.getSelection();
      if (!redraws || u.view.composing || !selection?.rangeCount) return;
      if (!u.view.contentDOM.contains(selection.focusNode)) return;
      selection.removeAllRanges();
      this.released = true;
    }
  },
);

const selectionBack = EditorView.updateListener.of((u) => {
  const plugin = u.view.plugin(selectionAside);
  if (!plugin?.released) return;
  plugin.released = false;
  const selection = u.view.contentDOM.ownerDocument.getSelection();
  // The editor put it back itself when it had reason to.
  if (!selection || selection.rangeCount > 0) return;
  const main = u.view.state.selection.main;
  const anchor = u.view.domAtPos(main.anchor);
  const head = u.view.domAtPos(main.head);
  selection.setBaseAndExtent(anchor.node, anchor.offset, head.node, head.offset);
});

export const localRepaint: Extension = [selectionAside, selectionBack];
