export { KeysEditor } from './KeysEditor';
