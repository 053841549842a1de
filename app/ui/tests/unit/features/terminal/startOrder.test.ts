import { expect, test, vi } from 'vitest';
import {
  afterVisibleStarts,
  startingVisible,
  visibleStartWaitMs,
} from '../../../../src/features/terminal/startOrder';

test('hidden panes start once the visible panes mounted with them have started or failed', async () => {
  const order: string[] = [];
  let finish!: () => void;
  let fail!: (e: Error) => void;
  // A hidden pane's effect may run before the visible ones of the same commit.
  const hidden = afterVisibleStarts().then(() => order.push('hidden'));
  startingVisible(new Promise<void>((resolve) => (finish = resolve)).then(() => order.push('a')));
  startingVisible(new Promise<void>((_, reject) => (fail = reject)));
  await new Promise((resolve) => setTimeout(resolve, 5));
  expect(order).toEqual([]);
  finish();
  fail(new Error('spawn failed'));
  await hidden;
  expect(order).toEqual(['a', 'hidden']);
  // With nothing visible starting, a hidden pane waits for nothing.
  await afterVisibleStarts();
});

test('a visible pane whose prompt never shows holds the hidden ones back only so long', async () => {
  vi.useFakeTimers();
  try {
    let started = false;
    const hidden = afterVisibleStarts().then(() => (started = true));
    startingVisible(new Promise(() => {}));
    await vi.advanceTimersByTimeAsync(visibleStartWaitMs - 1);
    expect(started).toBe(false);
    await vi.advanceTimersByTimeAsync(200);
    await hidden;
    expect(started).toBe(true);
  } finally {
    vi.useRealTimers();
  }
});
