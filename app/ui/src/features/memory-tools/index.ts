export { MemoryToolsCard, newsOf } from './MemoryToolsCard';
