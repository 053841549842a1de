export { CloseConfirm } from './CloseConfirm';
export { ConfirmFrame } from './ConfirmFrame';
export { HeldBlocksNotice } from './HeldBlocksNotice';
export { QuitConfirm } from './QuitConfirm';
export {
  createHeldStore,
  HeldStoreProvider,
  useHeld,
  useHeldStore,
  type HeldState,
  type HeldStore,
} from './heldStore';
