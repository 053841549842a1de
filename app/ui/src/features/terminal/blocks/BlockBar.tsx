import type { MouseEvent } from 'react';
import { formattingLocale, type Translate } from '../../i18n';
import { formatDuration } from '../../sidebar';
import type { MirroredBlock } from '../blockMirror';
import { Icon, type IconName } from '../../theme';
import { RenameField } from '../../workspace';
import { blockStatus, statusGlyph, statusText } from './status';

export interface BlockBarProps {
  block: MirroredBlock;
  t: Translate;
  locale: string;
  now: number;
  sticky: boolean;
  renaming: boolean;
  rerunAllowed: boolean;
  onSelect(e: MouseEvent): void;
  onStartRename(): void;
  onRenameDone(value: string | null | undefined): void;
  onCopyOutput(): void;
  onCopyCommand(): void;
  onRerun(): void;
  onBookmark(): void;
}

export function blockDuration(b: MirroredBlock, now: number, t: Translate): string {
  return formatDuration(Math.max(0, (b.finishedAt ?? now) - b.startedAt), t);
}

export function startTime(ms: number, locale: string): string {
  return new Intl.DateTimeFormat(formattingLocale(locale), { timeStyle: 'short' }).format(ms);
}

function Action(props: {
  icon: IconName;
  label: string;
  disabled?: boolean;
  pressed?: boolean;
  onClick(): void;
}) {
  return (
    <button
      type="button"
      className="block-bar__action"
      aria-label={props.label}
      title={props.label}
      disabled={props.disabled}
      aria-pressed={props.pressed}
      onClick={props.onClick}
    >
      <Icon name={props.icon} size={13} />
    </button>
  );
}

/** The bar at the top of a block: what it ran, how it went, and what can be done with it. */
export function BlockBar(p: BlockBarProps) {
  const { block: b, t } = p;
  const command = b.command === '' ? t('block-command-unknown') : b.command;
  const name = b.label ?? command;
  const status = blockStatus(b);
  const statusLabel = statusText(status, b.exitCode, t);
  const hasId = b.blockId !== null;
  const rename = () => {
    if (hasId) p.onStartRename();
  };
  return (
    <div
      className="block-bar"
      role="toolbar"
      data-status={status}
      data-sticky={p.sticky || undefined}
      aria-label={t('block-toolbar-label', { command: name })}
      title={b.label !== null ? t('block-label-title', { label: b.label, command }) : command}
      // A press on the bar must not pull the keyboard away from the terminal.
      onMouseDown={(e) => {
        if (!(e.target instanceof HTMLInputElement)) e.preventDefault();
      }}
    >
      {p.renaming && (
        <RenameField
          label={t('block-rename-field')}
          initial={b.label ?? ''}
          className="block-bar__rename"
          onDone={p.onRenameDone}
        />
      )}
      {!p.renaming && p.sticky && (
        <button
          type="button"
          className="block-bar__name"
          dir="auto"
          onClick={p.onSelect}
          onDoubleClick={rename}
        >
          {name}
        </button>
      )}
      {!p.renaming && !p.sticky && b.label !== null && (
        <button type="button" className="block-bar__name" dir="auto" onDoubleClick={rename}>
          {b.label}
        </button>
      )}
      <span className="block-bar__status" aria-label={statusLabel} title={statusLabel} role="img">
        {statusGlyph[status]}
      </span>
      {b.gitBranch && (
        <span className="block-bar__branch" title={t('block-branch', { branch: b.gitBranch })}>
          ⎇ {b.gitBranch}
        </span>
      )}
      <span className="block-bar__meta">
        {blockDuration(b, p.now, t)} · {startTime(b.startedAt, p.locale)}
      </span>
      <Action icon="copy" label={t('block-copy-output')} onClick={p.onCopyOutput} />
      <Action
        icon="command"
        label={t('block-copy-command')}
        disabled={b.command === ''}
        onClick={p.onCopyCommand}
      />
      <Action
        icon="rerun"
        label={t('block-rerun')}
        disabled={!p.rerunAllowed}
        onClick={p.onRerun}
      />
      <Action
        icon="bookmark"
        label={t(b.bookmarked ? 'block-unbookmark' : 'block-bookmark')}
        disabled={!hasId}
        pressed={b.bookmarked}
        onClick={p.onBookmark}
      />
      <Action icon="edit" label={t('block-rename')} disabled={!hasId} onClick={rename} />
    </div>
  );
}
