export { HelpDialog } from './HelpDialog';
export { renderHelpBody } from './body';
export { findHelp, helpAnchors, helpPool, helpPools } from './pool';
export type { HelpArticle, HelpCategory, HelpMatch, HelpPoolDocument } from './pool';
export { HelpButton } from './HelpButton';
export {
  createHelpStore,
  HelpStoreProvider,
  useHelp,
  useHelpStore,
  type HelpState,
  type HelpStore,
} from './store';
