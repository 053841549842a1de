// Fakes whose answers a test waits for: every promise a watched object's methods return is kept
// until it settles, so a step can wait for exactly the answers it caused and the renders after.
import { act } from '@testing-library/react';

export function watchAnswers() {
  const pending = new Set<Promise<unknown>>();
  function watch<T extends object>(target: T): T {
    return new Proxy(target, {
      get(object, name, receiver) {
        const value = Reflect.get(object, name, receiver);
        if (typeof value !== 'function') return value;
        return (...args: unknown[]) => {
          const result = value.apply(object, args);
          if (result instanceof Promise) {
            pending.add(result);
            void result.finally(() => pending.delete(result)).catch(() => {});
          }
          return result;
        };
      },
    });
  }
  /** Waits until every call made so far, and every call their answers made, has been answered. */
  async function answered() {
    while (pending.size > 0) {
      await act(async () => void (await Promise.allSettled([...pending])));
    }
  }
  return { watch, answered };
}
