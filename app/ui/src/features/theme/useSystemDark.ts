import { useSyncExternalStore } from 'react';
import { systemPrefersDark, watchSystemScheme } from './controller';

/** The system's dark-scheme preference, kept current while the caller is mounted. */
export function useSystemDark(): boolean {
  return useSyncExternalStore(watchSystemScheme, systemPrefersDark, () => false);
}
