import type { TerminalClient } from '../../../bridge/terminal';
import type { UiAuditRequest } from '../../../bridge/types';
import type { Translate } from '../../i18n';
import type { BlockMirror, MirroredBlock } from '../blockMirror';
import { errorText } from '../../../lib/errors';
import { pasteForm } from '../composer/pasteGuard';
import { copyTargets, storedOutputText } from './output';
import type { Selection } from './selection';

// The actions of a block's bar. Each runs on its own, never throws to the user (a failure is
// logged), and hands the keyboard back to the terminal whatever happened.

export type BlockApi = Pick<
  TerminalClient,
  'blockOutputText' | 'blockBookmark' | 'blockLabel' | 'blockRerun' | 'write'
>;

export interface BlockActionDeps {
  api: BlockApi;
  mirror: BlockMirror;
  /** The pane's running session, or null. */
  sessionId(): string | null;
  /** Whether the shell has bracketed paste on. */
  bracketedPaste(): boolean;
  /** The block's output as the terminal shows it. */
  screenText(block: MirroredBlock): string;
  clipboard(text: Promise<string>): Promise<void>;
  record(request: UiAuditRequest): unknown;
  t: () => Translate;
  focus(): void;
  /** The core refused to run a block again; `message` is its reason. */
  refused(message: string): void;
}

/**
 * What running `command` again types into the shell, or null where the core's `block_rerun`
 * refuses it: a blank command, control characters the output's marks may have forged, or several
 * lines while the shell takes no bracketed paste (typed raw, each line would run on its own).
 */
export function rerunInput(command: string, bracketedPaste: boolean): string | null {
  if (command.trim() === '') return null;
  // eslint-disable-next-line no-control-regex
  if (/[\u0000-\u0008\u000b-\u001f\u007f]/.test(command)) return null;
  if (!command.includes('\n')) return `${command}\r`;
  return bracketedPaste ? `${pasteForm(command, true)}\r` : null;
}

export function canRerun(
  b: MirroredBlock,
  mirror: BlockMirror,
  sessionId: string | null,
  bracketedPaste: boolean,
) {
  return (
    sessionId !== null &&
    mirror.phase !== 'running' &&
    rerunInput(b.command, bracketedPaste) !== null
  );
}

export function createBlockActions(d: BlockActionDeps) {
  const run = async (what: () => Promise<unknown>) => {
    try {
      await what();
    } catch (error) {
      console.error('[blocks] action failed', error);
    } finally {
      d.focus();
    }
  };

  const outputOf = async (b: MirroredBlock): Promise<string> => {
    if (b.blockId === null) return d.screenText(b);
    try {
      return storedOutputText(await d.api.blockOutputText(b.blockId), d.t());
    } catch (error) {
      console.error('[blocks] stored output unreadable, copying the screen', error);
      return d.screenText(b);
    }
  };

  return {
    copyOutput: (clicked: MirroredBlock, sel: Selection) =>
      run(async () => {
        const blocks = copyTargets(d.mirror.blocks, sel, clicked);
        const text = Promise.all(blocks.map(outputOf)).then((parts) => parts.join('\n\n'));
        await d.clipboard(text);
        const copied = await text;
        const first = blocks[0]?.blockId;
        await d.record({
          action: 'ui.block.copy',
          targetType: 'block',
          ...(first ? { targetId: first } : {}),
          details: { what: 'output', blocks: blocks.length, chars: copied.length },
        });
      }),

    copyCommand: (b: MirroredBlock) =>
      run(async () => {
        await d.clipboard(Promise.resolve(b.command));
        await d.record({
          action: 'ui.block.copy',
          targetType: 'block',
          ...(b.blockId ? { targetId: b.blockId } : {}),
          details: { what: 'command' },
        });
      }),

    rerun: (b: MirroredBlock) =>
      run(async () => {
        const session = d.sessionId();
        if (!canRerun(b, d.mirror, session, d.bracketedPaste())) return;
        if (b.blockId === null) {
          await d.api.write(session!, rerunInput(b.command, d.bracketedPaste())!);
          return;
        }
        try {
          await d.api.blockRerun(session!, b.blockId);
        } catch (error) {
          d.refused(errorText(error));
          throw error;
        }
      }),

    toggleBookmark: (b: MirroredBlock) =>
      run(async () => {
        if (b.blockId === null) return;
        const on = !b.bookmarked;
        await d.api.blockBookmark(b.blockId, on);
        d.mirror.updateBlock(b.blockId, { bookmarked: on });
      }),

    /** `value` is the rename field's result: text, null for "no label", undefined when cancelled. */
    rename: (b: MirroredBlock, value: string | null | undefined) =>
      run(async () => {
        if (value === undefined || b.blockId === null || value === b.label) return;
        const stored = await d.api.blockLabel(b.blockId, value ?? '');
        d.mirror.updateBlock(b.blockId, { label: stored });
      }),
  };
}
