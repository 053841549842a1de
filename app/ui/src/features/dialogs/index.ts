export { CloseConfirm } from './CloseConfirm';
export { ConfirmFrame } from './ConfirmFrame';
export { HeldBlocksNotice } from './HeldBlocksNotice';
export { QuitConfirm } from './QuitConfirm';
