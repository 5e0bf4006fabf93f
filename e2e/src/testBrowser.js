// A stand-in for the desktop's web browser: the profile's default handler for http
// addresses only records them, and the scenario then plays the browser with fetch.
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { waitFor } from './harness.js';

export function installTestBrowser(profile) {
  const opened = profile.file('opened-urls');
  const program = profile.file('test-browser');
  writeFileSync(program, `#!/bin/sh\nprintf '%s\\n' "$1" >>'${opened}'\n`);
  chmodSync(program, 0o755);
  mkdirSync(profile.file('data', 'applications'), { recursive: true });
  writeFileSync(
    profile.file('data', 'applications', 'qm-test-browser.desktop'),
    [
      '[Desktop Entry]',
      'Type=Application',
      'Name=Test Browser',
      `Exec=${program} %u`,
      'MimeType=x-scheme-handler/http;x-scheme-handler/https;',
      '',
    ].join('\n'),
  );
  writeFileSync(
    profile.file('config', 'mimeapps.list'),
    [
      '[Default Applications]',
      'x-scheme-handler/http=qm-test-browser.desktop',
      'x-scheme-handler/https=qm-test-browser.desktop',
      '',
    ].join('\n'),
  );
  const urls = () => (existsSync(opened) ? readFileSync(opened, 'utf8').split('\n') : []);
  return {
    // The address opened after `seen` earlier ones.
    next: (seen) => waitFor(() => urls().filter(Boolean)[seen], 'the browser to be opened'),
  };
}
