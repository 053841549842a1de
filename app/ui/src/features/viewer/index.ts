export { Viewer } from './Viewer';
export { openExternal } from './links';
export { renderMarkdown } from './markdown';
export {
  createViewerStore,
  useViewer,
  useViewerStore,
  ViewerStoreProvider,
  type ViewerFormat,
  type ViewerMode,
  type ViewerState,
  type ViewerStore,
} from './store';
