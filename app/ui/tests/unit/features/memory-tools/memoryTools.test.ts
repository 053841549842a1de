import { expect, test } from 'vitest';
import { newsOf } from '../../../../src/features/memory-tools';

test.each<[unknown, ReturnType<typeof newsOf>]>([
  [{ state: 'installed' }, { state: 'installed' }],
  [{ state: 'updated' }, { state: 'updated' }],
  [
    { state: 'failed', reason: 'disk full' },
    { state: 'failed', reason: 'disk full' },
  ],
  [{ state: 'current' }, null],
  [{ state: 'notBundled' }, null],
  [null, null],
])('the start-up news %j shows %j', (answer, shown) => {
  expect(newsOf(answer)).toEqual(shown);
});
