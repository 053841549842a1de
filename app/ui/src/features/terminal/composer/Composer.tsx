import { useEffect, useImperativeHandle, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { HistoryPanel } from '../blocks/HistoryPanel';
import type { HistoryItem } from '../blocks/history';
import { useI18n } from '../../i18n';
import {
  ComposerEditor,
  type ComposerEditorProps,
  type ComposerHandle,
  type ComposerState,
} from './ComposerEditor';
import { PasteGuard } from './PasteGuard';
import { baseName, folderLabel, isImageName } from './text';

export interface ComposerProps extends Omit<
  ComposerEditorProps,
  'historyCommands' | 't' | 'onHistory'
> {
  ref?: React.Ref<ComposerHandle>;
  /** Hidden keeps the editor and its state; only the view goes. */
  hidden?: boolean;
  /** The history panel's items; their commands are what recall and suggestions use. */
  historyItems: readonly HistoryItem[];
  folder: string | null;
  branch: string | null;
  onOpenFile(path: string): void;
}

const idle: ComposerState = { attached: [], guard: null, note: null };

export function Composer({ ref, ...props }: ComposerProps) {
  const { t } = useI18n();
  const host = useRef<HTMLDivElement>(null);
  const editor = useRef<ComposerEditor | null>(null);
  const [state, setState] = useState<ComposerState>(idle);
  const [historyQuery, setHistoryQuery] = useState<string | null>(null);
  const historyCommands = useMemo(
    () => props.historyItems.map((i) => i.command),
    [props.historyItems],
  );
  const editorProps: ComposerEditorProps = {
    ...props,
    historyCommands,
    t,
    onHistory: setHistoryQuery,
  };

  useEffect(() => {
    const made = new ComposerEditor(host.current!, editorProps);
    const off = made.subscribe(() => setState(made.state));
    editor.current = made;
    return () => {
      off();
      editor.current = null;
      made.dispose();
    };
    // The editor lives as long as the composer; later props reach it through `update`.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  useLayoutEffect(() => {
    editor.current?.update(editorProps);
  });

  useImperativeHandle(
    ref,
    () => ({
      focus: () => editor.current?.focus(),
      attach: (paths) => editor.current?.attach(paths),
      paste: (text) => editor.current?.paste(text),
      type: (text) => editor.current?.type(text),
      submit: () => editor.current?.submit(),
      restore: (command) => editor.current?.restore(command),
      interrupt: () => editor.current?.interrupt() ?? false,
      hasFocus: () => editor.current?.hasFocus() ?? false,
    }),
    [],
  );

  const { attached, guard, note } = state;

  const pickHistory = (item: HistoryItem, run: boolean) => {
    setHistoryQuery(null);
    editor.current?.pick(item, run);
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
            if (escaped) editor.current?.focus();
          }}
        />
      )}
      {guard && <PasteGuard held={guard} onChoice={(choice) => editor.current?.decide(choice)} />}
      {note && (
        <div className="composer__note" role="status">
          <span>{t('paste-joined-note', { count: note.lines })}</span>
          <button
            type="button"
            className="btn btn--ghost"
            onClick={() => editor.current?.keepLines()}
          >
            {t('paste-joined-keep')}
          </button>
          <button
            type="button"
            className="btn btn--ghost composer__close"
            aria-label={t('paste-joined-dismiss')}
            title={t('paste-joined-dismiss')}
            onClick={() => editor.current?.dismissNote()}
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
                  onClick={() => props.onOpenFile(path)}
                >
                  {name}
                </button>
                <button
                  type="button"
                  className="composer__chip-remove"
                  aria-label={t('attach-remove', { name })}
                  title={t('attach-remove', { name })}
                  onMouseDown={keepFocus}
                  onClick={() => editor.current?.detach(path)}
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
