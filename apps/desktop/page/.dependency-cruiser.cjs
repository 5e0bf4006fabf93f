// The order of the page's folders, lowest first. A folder may import from the layers below
// its own, never from its own layer's other folders or from a layer above. Tests and test
// helpers are left out.
const LAYERS = [
  ['texts', 'icons', 'styles', 'bridge'],
  ['shared'],
  ['settings'],
  ['history'],
  ['store'],
  ['errors', 'views'],
  ['dialogs'],
  ['notices', 'export', 'reminders', 'voice', 'tour', 'account'],
  ['actions', 'ai'],
  ['settingsDialog'],
  ['frame'],
];

// The page's own sources, or those of a check's fixture.
const SRC = '^(test-fixtures/upward-import/)?src/';
const folder = (names) => `${SRC}(${names.join('|')})/`;
const TESTS = '\\.test\\.tsx?$|/testing/';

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

rules.push({
  name: 'folder-imports-entry',
  comment: 'only the entry files at the top of src/ may import the entry files',
  severity: 'error',
  from: { path: `${SRC}[^/]+/`, pathNot: TESTS },
  to: { path: `${SRC}[^/]+\\.tsx?$` },
});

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
