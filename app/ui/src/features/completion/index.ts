export {
  createCompletionEngine,
  maxSuggestions,
  type CompletionContext,
  type CompletionEngine,
  type CompletionResult,
  type PathAnswer,
  type Suggestion,
} from './engine';
export {
  createCompletionContext,
  generatorTimeoutMs,
  loadCompletionHistory,
  type PaneCompletionOptions,
} from './context';
export { prefixMatch, scoreOf, type SuggestionKind } from './scoring';
export {
  validateSpec,
  walkSpec,
  type CompletionSpec,
  type SpecArg,
  type SpecGenerator,
  type SpecOption,
  type SpecSubcommand,
  type SpecWalk,
} from './spec';
export { builtInSpecs, createSpecLibrary, type SpecLibrary } from './specs';
