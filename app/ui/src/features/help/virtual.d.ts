declare module 'virtual:quorvane-help' {
  import type { HelpPoolDocument } from './pool';
  const pool: HelpPoolDocument;
  export default pool;
}
