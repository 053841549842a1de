export { BlockOverlay } from './BlockOverlay';
export type { BlockOverlayProps } from './BlockOverlay';
export { BlocksBanner, blocksHelpAnchor } from './BlocksBanner';
export { HistoryPanel } from './HistoryPanel';
export type { HistoryPanelProps } from './HistoryPanel';
export { mergeHistory, matchHistory, maxHistoryItems } from './history';
export type { HistoryItem, HistoryMatch } from './history';
