import {
  HighlightStyle,
  StreamLanguage,
  syntaxHighlighting,
  type StreamParser,
} from '@codemirror/language';
import { Compartment, EditorState, type Extension } from '@codemirror/state';
import { EditorView, lineNumbers } from '@codemirror/view';
import { shell } from '@codemirror/legacy-modes/mode/shell';
import { tags } from '@lezer/highlight';
import { useEffect, useRef } from 'react';

// The read-only code view of the viewer. Highlighting modes are loaded on first use, so a
// document in a language nobody opens costs nothing.

type Loader = () => Promise<StreamParser<unknown>>;

const modes: Record<string, Loader> = {};
const add = (exts: string[], load: Loader) => exts.forEach((e) => (modes[e] = load));
add(['js', 'mjs', 'cjs', 'jsx'], () =>
  import('@codemirror/legacy-modes/mode/javascript').then((m) => m.javascript),
);
add(['ts', 'mts', 'cts', 'tsx'], () =>
  import('@codemirror/legacy-modes/mode/javascript').then((m) => m.typescript),
);
add(['json', 'jsonc'], () =>
  import('@codemirror/legacy-modes/mode/javascript').then((m) => m.json),
);
add(['py'], () => import('@codemirror/legacy-modes/mode/python').then((m) => m.python));
add(['rs'], () => import('@codemirror/legacy-modes/mode/rust').then((m) => m.rust));
// The composer's colouring has put the shell mode in the first chunk already.
add(['sh', 'bash', 'zsh', 'fish', 'env'], () => Promise.resolve(shell));
add(['go'], () => import('@codemirror/legacy-modes/mode/go').then((m) => m.go));
add(['yaml', 'yml'], () => import('@codemirror/legacy-modes/mode/yaml').then((m) => m.yaml));
add(['toml'], () => import('@codemirror/legacy-modes/mode/toml').then((m) => m.toml));
add(['css'], () => import('@codemirror/legacy-modes/mode/css').then((m) => m.css));
add(['scss'], () => import('@codemirror/legacy-modes/mode/css').then((m) => m.sCSS));
add(['less'], () => import('@codemirror/legacy-modes/mode/css').then((m) => m.less));
add(['html', 'htm', 'xml', 'svg', 'plist'], () =>
  import('@codemirror/legacy-modes/mode/xml').then((m) => m.xml),
);
add(['sql'], () => import('@codemirror/legacy-modes/mode/sql').then((m) => m.standardSQL));
add(['swift'], () => import('@codemirror/legacy-modes/mode/swift').then((m) => m.swift));
add(['rb'], () => import('@codemirror/legacy-modes/mode/ruby').then((m) => m.ruby));
add(['diff', 'patch'], () => import('@codemirror/legacy-modes/mode/diff').then((m) => m.diff));
add(['lua'], () => import('@codemirror/legacy-modes/mode/lua').then((m) => m.lua));
add(['ini', 'properties', 'cfg', 'conf'], () =>
  import('@codemirror/legacy-modes/mode/properties').then((m) => m.properties),
);
add(['c', 'h'], () => import('@codemirror/legacy-modes/mode/clike').then((m) => m.c));
add(['cpp', 'cc', 'hpp'], () => import('@codemirror/legacy-modes/mode/clike').then((m) => m.cpp));
add(['java'], () => import('@codemirror/legacy-modes/mode/clike').then((m) => m.java));
add(['kt', 'kts'], () => import('@codemirror/legacy-modes/mode/clike').then((m) => m.kotlin));
add(['cs'], () => import('@codemirror/legacy-modes/mode/clike').then((m) => m.csharp));

const highlight = HighlightStyle.define([
  { tag: [tags.keyword, tags.controlKeyword, tags.moduleKeyword], color: 'var(--qv-color-accent)' },
  { tag: [tags.string, tags.special(tags.string)], color: 'var(--qv-ansi-green)' },
  {
    tag: [tags.comment, tags.lineComment, tags.blockComment],
    color: 'var(--qv-color-text-muted)',
    fontStyle: 'italic',
  },
  { tag: [tags.number, tags.bool, tags.atom], color: 'var(--qv-ansi-yellow)' },
  { tag: [tags.variableName, tags.propertyName], color: 'var(--qv-ansi-blue)' },
  { tag: [tags.typeName, tags.className, tags.tagName], color: 'var(--qv-ansi-cyan)' },
  { tag: [tags.operator, tags.punctuation], color: 'var(--qv-color-text-secondary)' },
  { tag: [tags.inserted], color: 'var(--qv-ansi-green)' },
  { tag: [tags.deleted], color: 'var(--qv-ansi-red)' },
]);

const look = EditorView.theme({
  '&': { height: '100%', fontSize: 'calc(var(--viewer-text, 13px) - 1px)' },
  '.cm-scroller': { fontFamily: 'var(--qv-font-mono)', lineHeight: '1.55' },
  '.cm-gutters': {
    background: 'transparent',
    border: 'none',
    color: 'var(--qv-color-text-muted)',
  },
  '&.cm-focused': { outline: 'none' },
});

export function CodeView({
  text,
  extension,
  wrap,
  numbers,
}: {
  text: string;
  extension: string | null;
  wrap: boolean;
  numbers: boolean;
}) {
  const host = useRef<HTMLDivElement>(null);
  const view = useRef<EditorView | null>(null);
  const parts = useRef({
    wrap: new Compartment(),
    numbers: new Compartment(),
    language: new Compartment(),
  });

  useEffect(() => {
    const c = parts.current;
    const v = new EditorView({
      parent: host.current!,
      state: EditorState.create({
        doc: '',
        extensions: [
          EditorState.readOnly.of(true),
          EditorView.editable.of(false),
          EditorView.contentAttributes.of({ dir: 'ltr' }),
          syntaxHighlighting(highlight),
          look,
          c.wrap.of([]),
          c.numbers.of([]),
          c.language.of([]),
        ],
      }),
    });
    view.current = v;
    return () => {
      v.destroy();
      view.current = null;
    };
  }, []);

  useEffect(() => {
    const v = view.current;
    if (!v || v.state.doc.toString() === text) return;
    // Replacing the text keeps the reader where they were.
    const { scrollTop, scrollLeft } = v.scrollDOM;
    v.dispatch({ changes: { from: 0, to: v.state.doc.length, insert: text } });
    v.scrollDOM.scrollTop = scrollTop;
    v.scrollDOM.scrollLeft = scrollLeft;
  }, [text]);

  useEffect(() => {
    view.current?.dispatch({
      effects: [
        parts.current.wrap.reconfigure(wrap ? EditorView.lineWrapping : []),
        parts.current.numbers.reconfigure(numbers ? lineNumbers() : []),
      ],
    });
  }, [wrap, numbers]);

  useEffect(() => {
    const load = extension ? modes[extension.toLowerCase()] : undefined;
    let live = true;
    const set = (ext: Extension) =>
      view.current?.dispatch({ effects: parts.current.language.reconfigure(ext) });
    if (!load) set([]);
    else {
      load()
        .then((parser) => {
          if (live) set(StreamLanguage.define(parser));
        })
        .catch((error: unknown) => console.error('[viewer] highlighting failed', error));
    }
    return () => {
      live = false;
    };
  }, [extension]);

  return <div ref={host} className="viewer__code ltr" />;
}
