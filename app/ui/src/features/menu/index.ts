export { AppMenu } from './AppMenu';
export { menuAccelerator } from './accelerator';
export { buildAppMenu } from './buildAppMenu';
export type { AppMenuOptions, BuiltAppMenu } from './buildAppMenu';
export { appMenuLayout, macOnlyItems, nativeItemMessage } from './layout';
export type { MenuEntry, MenuSpec } from './layout';
