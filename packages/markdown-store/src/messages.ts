// Store messages: one English template per code. The back end produces the same texts for
// its codes, and the page recognises back-end errors only by these templates.

export const VaultMessage = {
  deletedElsewhere: '"{title}" was deleted outside the app, so this change was not saved.',
  externalChange:
    'External change detected for {path}. Preserved the external version at {conflictPath}. Saved the app version at {savedPath}.',
  displaced:
    'Another file was already at {path}. Preserved it at {displacedPath} before saving there.',
  duplicate:
    '{path}: This is a second copy of a task already shown from {primaryPath}. The app leaves both files unchanged. Keep one and delete the other.',
  restoreFailed: 'Could not restore {identity}: {detail} The other tasks were restored.',
  batchStopped: 'Task reorder stopped while writing {identity}: {detail}',
  notUtf8:
    'Task file is not UTF-8 text, so the app leaves it unchanged. Save it as UTF-8 to open it.',
  missingFrontmatter: 'Task file is missing YAML frontmatter.',
  unterminatedFrontmatter: 'Task file has unterminated YAML frontmatter.',
  missingId: 'Task file is missing a frontmatter id.',
  newerFormat:
    'Saved by a newer version of Quillmark AI (task format {version}). Update the app to open this task.',
  unknownStatus: 'Has the status "{status}", which this version of the app does not know.',
  unreadableRepeat: 'Has a repeat rule this version of the app cannot read.',
  tooDeep: 'Task frontmatter nests deeper than {limit} levels.',
  folderGone:
    'The task folder is no longer at {path}. It may have been moved, renamed, or deleted. Choose it again in Settings.',
  vaultMissing: 'Vault folder does not exist: {path}',
  backupInsideVault: 'Choose a backup location outside the vault folder.',
  exportType: 'Exports are saved as .csv or .json files.',
  notInTrash: '{name} is not a file in the trash.',
  taskFileMissing: 'Task file does not exist: {path}',
  onlyMarkdown: 'Only Markdown task files can be opened.',
  notTaskFile: 'Not a task file: {path}',
  rootNotChosen:
    'The app does not have your permission to use the task folder at {path}. Nothing in it was changed. Choose the folder again to let the app open it.',
  tooLarge: 'Task file is larger than {limit}, so the app leaves it unchanged.',
} as const;

export type VaultMessageCode = keyof typeof VaultMessage;
export type VaultMessageParams = Record<string, unknown>;

export const VAULT_MESSAGE_CODES = Object.keys(VaultMessage) as VaultMessageCode[];

export interface ParsedVaultMessage {
  code: VaultMessageCode;
  params: Record<string, string>;
  /** The vault-relative path of a "{path}: " prefix, when the text had one. */
  path?: string;
}

const PLACEHOLDER = /\{(\w+)\}/g;

/** The template of a code with every given parameter filled in. */
export function vaultMessage(code: VaultMessageCode, params: VaultMessageParams = {}): string {
  if (!Object.hasOwn(VaultMessage, code)) throw new Error(`Unknown vault message: ${code}`);
  return VaultMessage[code].replace(PLACEHOLDER, (whole, name: string) => {
    const value = Object.hasOwn(params, name) ? params[name] : undefined;
    return value === undefined || value === null ? whole : String(value);
  });
}

/** A store failure that carries its code; the message is the filled template. */
export class VaultMessageError extends Error {
  readonly code: VaultMessageCode;
  readonly params: Record<string, string>;

  constructor(code: VaultMessageCode, params: Record<string, string> = {}) {
    super(vaultMessage(code, params));
    this.name = 'VaultMessageError';
    this.code = code;
    this.params = params;
  }
}

interface Pattern {
  code: VaultMessageCode;
  regex: RegExp;
  names: string[];
}

const escapeRegExp = (text: string): string => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

const PATTERNS: Pattern[] = VAULT_MESSAGE_CODES.map((code) => {
  const names: string[] = [];
  let source = '';
  let last = 0;
  const template: string = VaultMessage[code];
  for (const match of template.matchAll(PLACEHOLDER)) {
    source += escapeRegExp(template.slice(last, match.index)) + '([\\s\\S]+?)';
    names.push(match[1]);
    last = match.index + match[0].length;
  }
  source += escapeRegExp(template.slice(last));
  return { code, regex: new RegExp(`^${source}$`), names };
});

function matchTemplates(text: string): ParsedVaultMessage | null {
  for (const { code, regex, names } of PATTERNS) {
    const m = regex.exec(text);
    if (!m) continue;
    const params: Record<string, string> = {};
    names.forEach((name, i) => {
      params[name] = m[i + 1];
    });
    return { code, params };
  }
  return null;
}

/** Recognises a store message, also behind one or more "{path}: " prefixes. */
export function parseVaultMessage(text: unknown): ParsedVaultMessage | null {
  if (typeof text !== 'string') return null;
  const direct = matchTemplates(text);
  if (direct) return direct;
  const colon = text.indexOf(': ', 1);
  if (colon < 0) return null;
  const inner = parseVaultMessage(text.slice(colon + 2));
  return inner ? { ...inner, path: text.slice(0, colon) } : null;
}
