import type { BlockOutput } from '../../../bridge/types';
import type { Translate } from '../../i18n';
import type { MirroredBlock } from '../blockMirror';
import type { Selection } from './selection';

// The text "Copy output" puts on the clipboard: the core keeps only the head and the tail of a
// long output, so the part in between is named by its size rather than silently dropped.

const units = ['B', 'KB', 'MB', 'GB'] as const;

/** A byte count in the largest unit it reaches; one decimal except for whole bytes. */
export function byteSize(bytes: number): { size: string; unit: string } {
  let value = bytes;
  let unit = 0;
  while (value >= 1024 && unit < units.length - 1) {
    value /= 1024;
    unit += 1;
  }
  return { size: unit === 0 ? String(value) : value.toFixed(1), unit: units[unit] };
}

const trimBreaks = (text: string) => text.replace(/[\r\n]+$/, '');

/** The stored output as one text, with a note where bytes were left out. */
export function storedOutputText(output: BlockOutput, t: Translate): string {
  const head = trimBreaks(output.head);
  if (output.omittedBytes <= 0 && output.tail === '') return head;
  const note = t('block-output-omitted', byteSize(Math.max(0, output.omittedBytes)));
  return [head, note, trimBreaks(output.tail)].join('\n');
}

/** The blocks a copy acts on: the whole selection in list order when the clicked block is in a
 * selection of several, else the clicked block alone. */
export function copyTargets(
  blocks: readonly MirroredBlock[],
  sel: Selection,
  clicked: MirroredBlock,
): MirroredBlock[] {
  if (sel.keys.size > 1 && sel.keys.has(clicked.key)) {
    return blocks.filter((b) => sel.keys.has(b.key));
  }
  return [clicked];
}
