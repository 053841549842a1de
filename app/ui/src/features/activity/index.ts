export { ActivityDrawer, eventTime, exportChip, verifyChip } from './ActivityDrawer';
