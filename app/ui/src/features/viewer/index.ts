export { Viewer } from './Viewer';
export { openExternal } from './links';
export { renderMarkdown } from './markdown';
