import { EditorState } from '@codemirror/state';
import { EditorView, placeholder } from '@codemirror/view';
import { afterEach, describe, expect, test } from 'vitest';
import {
  localRepaint,
  setSuggestionConfig,
  shellLanguage,
  suggestionDecorations,
  suggestionField,
} from '../../../../../src/features/terminal/composer/editor';

// The editor lets the selection go while it redraws its lines; what counts is that the caret is
// back where the text says after every kind of redraw.
describe('the composer keeps its caret across redraws', () => {
  let view: EditorView | null = null;
  afterEach(() => {
    view?.destroy();
    view?.dom.remove();
    view = null;
  });

  const start = () => {
    view = new EditorView({
      state: EditorState.create({
        extensions: [
          shellLanguage,
          placeholder('Type a command'),
          suggestionField,
          suggestionDecorations,
          localRepaint,
        ],
      }),
      parent: document.body,
    });
    const at = view.domAtPos(0);
    document.getSelection()!.collapse(at.node, at.offset);
    return view;
  };

  const caretIsAtHead = (v: EditorView) => {
    const selection = document.getSelection()!;
    expect(selection.rangeCount).toBe(1);
    const head = v.domAtPos(v.state.selection.main.head);
    const range = document.createRange();
    range.setStart(head.node, head.offset);
    expect(range.comparePoint(selection.focusNode!, selection.focusOffset)).toBe(0);
  };

  test.each([
    [
      'the first character replaces the placeholder',
      (v: EditorView) => v.dispatch(v.state.replaceSelection('g')),
    ],
    [
      'a word becomes a token',
      (v: EditorView) => v.dispatch(v.state.replaceSelection('git "a b"')),
    ],
    [
      'the text goes and the placeholder comes back',
      (v: EditorView) => {
        v.dispatch(v.state.replaceSelection('ls'));
        v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: '' } });
      },
    ],
    [
      'a suggestion appears after the text',
      (v: EditorView) => {
        v.dispatch({ effects: setSuggestionConfig.of({ history: ['git status'], enabled: true }) });
        v.dispatch(v.state.replaceSelection('git'));
      },
    ],
  ])('%s', (_, edit) => {
    const v = start();
    edit(v);
    caretIsAtHead(v);
  });

  test('a selection outside the composer is left alone', () => {
    const v = start();
    const outside = document.createElement('p');
    outside.textContent = 'elsewhere';
    document.body.append(outside);
    document.getSelection()!.collapse(outside.firstChild, 3);
    v.dispatch(v.state.replaceSelection('ls'));
    expect(document.getSelection()!.focusNode).toBe(outside.firstChild);
    expect(document.getSelection()!.focusOffset).toBe(3);
    outside.remove();
  });
});
