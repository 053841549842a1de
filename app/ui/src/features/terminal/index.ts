export { TerminalPane } from './TerminalPane';
export { FileDrop } from './composer/fileDrop';
export { terminalFontSize } from './options';
export { afterVisibleStarts } from './startOrder';
