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

// The licences of every third-party package the page ships, from its production
// dependencies (our own workspace packages excluded).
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
    .sort((a, b) => a.name.localeCompare(b.name))
    .map((info) => {
      const text = licenceText(info.dir);
      return `${info.name} ${info.version}\nLicense: ${info.license}${text ? `\n\n${text}` : ''}`;
    });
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
