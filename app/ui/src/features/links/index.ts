export {
  attachFolderDoubleClick,
  folderText,
  handleFolderDoubleClick,
  type FolderDoubleClickOptions,
} from './doubleClick';
export { findPathCandidates, plainLine, readLine, resolvePath, type LineText } from './paths';
export {
  createFileCheck,
  findLinks,
  registerPathLinks,
  type FoundLink,
  type OpenHow,
  type PathLinkOptions,
} from './provider';
export { iconEntries, lineStartEntry, treeContext, treeTargets, type TreeContext } from './tree';
