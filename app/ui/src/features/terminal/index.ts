export { TerminalPane } from './TerminalPane';
export { FileDrop } from './composer/fileDrop';
