export { PanelFitProvider, usePanelFolded, usePanelRaise, usePanelWidth } from './PanelFit';
export {
  drawerWidth,
  fitPanels,
  minDrawerWidth,
  minTerminalColumns,
  terminalFloor,
  type PanelNeed,
} from './panelFit';
