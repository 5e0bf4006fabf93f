// The order of the page's folders, lowest first: the one list of it (README.md points here).
// A folder may import from the layers below its own, never from its own layer's other folders
// or from a layer above. Every top-level folder of src/ is listed here or is a test-helper
// folder; any other folder fails the check.
const LAYERS = [
  // the catalogue, icons, styles, the back-end bridge
  ['texts', 'icons', 'styles', 'bridge'],
  // page-wide hooks and dialog plumbing: useStableCallback, dialogRequest, windowCommands,
  // shortcutList, isTextEntryTarget, errorText
  ['shared'],
  // the settings record, its storage and the ids it stores (aiTypeIds, voiceLanguages)
  ['settings'],
  // undo and redo
  ['history'],
  // the task folder session, its queue and the folder stores
  ['store'],
  // the error band and crash records; the board and the lists
  ['errors', 'views'],
  // the dialog kit (ModalDialog, DialogHost, settings rows) and the task dialogs
  ['dialogs'],
  // areas
  ['notices', 'export', 'reminders', 'voice', 'tour', 'account'],
  // user actions; AI sorting (uses voice)
  ['actions', 'ai'],
  // the settings dialog and its tabs
  ['settingsDialog'],
  // composes the areas: the window frame, title bar and dialog wiring
  ['frame'],
];

// Test helpers live in folders of this name, at the top of src/ or inside a listed folder.
const HELPERS = 'testing';

// The page's own sources, or those of a check's fixture.
const SRC = '^(src|test-fixtures/[^/]+/src)/';
const folder = (names) => `${SRC}(${names.join('|')})/`;
const TESTS = `\\.test\\.tsx?$|/${HELPERS}/`;
const LISTED = folder([...LAYERS.flat(), HELPERS]);
const UNLISTED = { path: `${SRC}[^/]+/`, pathNot: LISTED };

const rules = LAYERS.flatMap((layer, index) => {
  const above = LAYERS.slice(index + 1).flat();
  return layer.map((name) => ({
    name: `${name}-imports-upward`,
    comment: `${name}/ may import only from the layers below it`,
    severity: 'error',
    from: { path: folder([name]), pathNot: TESTS },
    to: { path: folder([...above, ...layer.filter((other) => other !== name)]) },
  }));
});

rules.push(
  {
    name: 'folder-imports-entry',
    comment: 'only the entry files at the top of src/ may import the entry files',
    severity: 'error',
    from: { path: `${SRC}[^/]+/`, pathNot: TESTS },
    to: { path: `${SRC}[^/]+\\.tsx?$` },
  },
  {
    name: 'unlisted-folder',
    comment: 'a folder of src/ that is not in LAYERS may not import anything',
    severity: 'error',
    from: UNLISTED,
    to: {},
  },
  {
    name: 'unlisted-folder',
    comment: 'nothing may import from a folder of src/ that is not in LAYERS',
    severity: 'error',
    from: { path: SRC },
    to: UNLISTED,
  },
  {
    name: 'unlisted-folder',
    comment: 'a file in a folder of src/ that is not in LAYERS is not checked, so it may not be',
    severity: 'error',
    from: { ...UNLISTED, orphan: true },
    to: {},
  },
  {
    name: 'production-imports-testing',
    comment: `only tests and test helpers may import from ${HELPERS}/ folders`,
    severity: 'error',
    from: { path: SRC, pathNot: TESTS },
    to: { path: `${SRC}(${HELPERS}/|.*/${HELPERS}/)` },
  },
);

module.exports = {
  forbidden: rules,
  options: {
    doNotFollow: { path: 'node_modules|^\\.\\./' },
    exclude: { path: 'node_modules' },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
    enhancedResolveOptions: { extensions: ['.ts', '.tsx', '.js', '.json'] },
  },
};
