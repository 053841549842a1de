import { createContext, useContext, type ReactNode } from 'react';
import type { FoldClient } from '../../bridge/others';

const FoldApiContext = createContext<FoldClient | null>(null);

export function FoldApiProvider({ value, children }: { value: FoldClient; children: ReactNode }) {
  return <FoldApiContext.Provider value={value}>{children}</FoldApiContext.Provider>;
}

export function useFoldApi(): FoldClient {
  const api = useContext(FoldApiContext);
  if (!api) throw new Error('useFoldApi needs a FoldApiProvider');
  return api;
}
