export { LockScreen, type LockScreenProps } from './LockScreen';
export { LockSettings } from './LockSettings';
export { offeredMethods, settingsOrder, startsUnlock, waitSeconds } from './model';
