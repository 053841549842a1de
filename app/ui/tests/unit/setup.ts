// Every tree a test renders is unmounted after it: one left mounted keeps polling, and an answer
// that comes after the test file's document is gone fails the run.
import { cleanup } from '@testing-library/react';
import { afterEach } from 'vitest';

afterEach(cleanup);
