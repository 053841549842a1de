import type { Translate } from '../../i18n';
import type { MirroredBlock } from '../blockMirror';

// What a block's bar says about it. Interactivity wins over the state because a full-screen
// program that is still open (or was cut off) is neither running output nor a failure.

export type BlockStatus = 'running' | 'interactive' | 'interrupted' | 'ok' | 'failed';

export function blockStatus(
  b: Pick<MirroredBlock, 'state' | 'interactive' | 'exitCode'>,
): BlockStatus {
  if (b.interactive && b.state !== 'finished') return 'interactive';
  if (b.state === 'running') return 'running';
  if (b.state === 'interrupted') return 'interrupted';
  return b.exitCode === 0 ? 'ok' : 'failed';
}

export const statusGlyph: Record<BlockStatus, string> = {
  running: '●',
  ok: '✓',
  failed: '✕',
  interrupted: '–',
  interactive: '⏸',
};

export function statusText(status: BlockStatus, exitCode: number | null, t: Translate): string {
  if (status === 'failed') return t('block-status-failed', { code: exitCode ?? 0 });
  return t(`block-status-${status}`);
}
