export {
  VaultMessage,
  VAULT_MESSAGE_CODES,
  VaultMessageError,
  vaultMessage,
  parseVaultMessage,
} from './messages';
export type { VaultMessageCode, VaultMessageParams, ParsedVaultMessage } from './messages';
export {
  YAML_DEPTH_LIMIT,
  keyLine,
  parseYamlSubset,
  writeYamlBlock,
  yamlScalarText,
  readYamlScalar,
} from './yaml';
export type { KeyLine } from './yaml';
export { frontmatterBlocks, mergeFrontmatter } from './frontmatter';
export {
  TASK_FORMAT_VERSION,
  fileFrontmatterOf,
  parseTaskFile,
  serializeTaskFile,
  taskFileValues,
  valueText,
  truthValue,
  tagsValue,
} from './taskFile';
export {
  VAULT_LAYOUT,
  isTaskFilePath,
  fileSlug,
  taskIdPart,
  creationDate,
  canonicalTaskPath,
  taskSavePath,
  vaultPathKey,
  samePath,
} from './layout';
export {
  NOT_A_TASK,
  trashTimeOf,
  trashItem,
  conflictCopy,
  sortTrash,
  restoreTarget,
} from './trash';
export type { TrashItem, ConflictCopy, RestoreTarget } from './trash';
export { dedupeTasks } from './dedupe';
export type { DedupeResult } from './dedupe';
export { MATRICES_FORMAT_VERSION, serializeMatrices, parseMatrices } from './matrixFile';
export { TASK_FILE_MAX_BYTES, TASK_FILE_LIMIT_TEXT, decodeTaskFileBytes } from './limits';
export { conflictCopyCandidate, trashCandidate } from './copyNames';
