import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import type { Plugin } from 'vite';

const VIRTUAL_ID = 'virtual:third-party-notices';
const RESOLVED_ID = '\0' + VIRTUAL_ID;

interface PackageInfo {
  name: string;
  version: string;
  license: string;
  dir: string;
  dependencies: string[];
}

function findPackageDir(name: string, from: string): string | undefined {
  let dir = from;
  for (;;) {
    const candidate = path.join(dir, 'node_modules', name);
    if (existsSync(path.join(candidate, 'package.json'))) return candidate;
    const parent = path.dirname(dir);
    if (parent === dir) return undefined;
    dir = parent;
  }
}

function readPackage(dir: string): PackageInfo {
  const json = JSON.parse(readFileSync(path.join(dir, 'package.json'), 'utf8'));
  const license = typeof json.license === 'string' ? json.license : 'see the licence text';
  return {
    name: json.name,
    version: json.version ?? '',
    license,
    dir,
    dependencies: Object.keys({ ...json.dependencies, ...json.peerDependencies }),
  };
}

function licenceText(dir: string): string {
  const file = readdirSync(dir).find((entry) => /^(licen[cs]e|copying)(\.|$)/i.test(entry));
  return file ? readFileSync(path.join(dir, file), 'utf8').trim() : '';
}

// Native libraries built into the back end from the pinned whisper.rn package's sources;
// their licence texts live beside the build files.
const NATIVE_LIBRARIES = [
  { name: 'whisper.cpp', version: '1.9.3', license: 'MIT', file: 'whisper.cpp.txt' },
  { name: 'ggml', version: '(with whisper.cpp 1.9.3)', license: 'MIT', file: 'ggml.txt' },
];

function nativeSections(pageDir: string): { name: string; text: string }[] {
  const licences = path.resolve(pageDir, '../backend/third_party/whisper/licenses');
  return NATIVE_LIBRARIES.map((lib) => {
    const text = readFileSync(path.join(licences, lib.file), 'utf8').trim();
    return {
      name: lib.name,
      text: `${lib.name} ${lib.version}\nLicense: ${lib.license}\n\n${text}`,
    };
  });
}

// The licences of every third-party package the page ships, from its production
// dependencies (our own workspace packages excluded), and of the back end's native libraries.
export function collectNotices(pageDir: string): string {
  const root = readPackage(pageDir);
  const seen = new Map<string, PackageInfo>();
  const queue = root.dependencies.map((name) => ({ name, from: pageDir }));
  while (queue.length > 0) {
    const { name, from } = queue.shift()!;
    const dir = findPackageDir(name, from);
    if (!dir) continue;
    const info = readPackage(dir);
    const key = `${info.name}@${info.version}`;
    if (seen.has(key)) continue;
    seen.set(key, info);
    for (const dep of info.dependencies) queue.push({ name: dep, from: dir });
  }
  const sections = [...seen.values()]
    .filter((info) => !info.name.startsWith('@quillmark/'))
    .map((info) => {
      const text = licenceText(info.dir);
      return {
        name: info.name,
        text: `${info.name} ${info.version}\nLicense: ${info.license}${text ? `\n\n${text}` : ''}`,
      };
    })
    .concat(nativeSections(pageDir))
    .sort((a, b) => a.name.localeCompare(b.name))
    .map((section) => section.text);
  return sections.join('\n\n' + '-'.repeat(72) + '\n\n') + '\n';
}

// Serves `virtual:third-party-notices`: a module whose default export is the notices text.
export function thirdPartyNotices(pageDir: string): Plugin {
  return {
    name: 'quillmark-third-party-notices',
    resolveId(id) {
      return id === VIRTUAL_ID ? RESOLVED_ID : undefined;
    },
    load(id) {
      if (id !== RESOLVED_ID) return undefined;
      return `export default ${JSON.stringify(collectNotices(pageDir))};`;
    },
  };
}
