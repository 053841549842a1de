export { Sidebar } from './Sidebar';
export { detectAgent, formatDuration } from './model';
