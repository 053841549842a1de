// The interface's event bus: window events named "quorvane:" and a kebab-case name, through
// which parts that do not know each other ask each other for things. An event nobody listens
// for is lost.

export const uiEvents = {
  find: 'quorvane:find',
  blockNav: 'quorvane:block-nav',
  attachPick: 'quorvane:attach-pick',
  attach: 'quorvane:attach',
  attachmentsFolder: 'quorvane:attachments-folder',
  viewerPick: 'quorvane:viewer-pick',
  foldNew: 'quorvane:fold-new',
  foldPanel: 'quorvane:fold-panel',
  foldOpen: 'quorvane:fold-open',
  updateCheck: 'quorvane:update-check',
  restartRequested: 'quorvane:restart-requested',
} as const;

/** The events of the core; in the preview they also arrive as window events. */
export const coreEvents = {
  quitRequested: 'quorvane://quit-requested',
  updateStatus: 'quorvane://update-status',
  /** {commands}: how many commands' blocks wait for disk space; repeated while any do. */
  blocksHeld: 'quorvane://blocks-held',
} as const;

export function emitUi(name: string, detail?: unknown): void {
  if (name === uiEvents.restartRequested) window.dispatchEvent(new Event(name));
  else window.dispatchEvent(new CustomEvent(name, { detail }));
}
