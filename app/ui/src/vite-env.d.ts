/// <reference types="vite/client" />

declare module '@registry' {
  const document: { _meta?: unknown; settings: unknown[] };
  export default document;
}
