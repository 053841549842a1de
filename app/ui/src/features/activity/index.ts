export { ActivityDrawer, eventTime, exportChip, verifyChip } from './ActivityDrawer';
export {
  ActivityStoreProvider,
  createActivityStore,
  useActivity,
  useActivityStore,
  type ActivityState,
  type ActivityStore,
  type ActivityStoreOptions,
  type ExportStatus,
} from './store';
