import { chromium, type Browser, type Page } from 'playwright-core';

// Debian's Chromium, headless, with nothing reaching out beyond 127.0.0.1.
export function launchChromium(): Promise<Browser> {
  return chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: [
      '--headless',
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
    ],
  });
}

// Headless Chromium shows no folder picker: the page's picker answers the origin's private
// file system instead, a real folder handle with the same calls.
export async function answerPickerWithPrivateFolder(page: Page): Promise<void> {
  await page.addInitScript(() => {
    (window as unknown as { showDirectoryPicker: unknown }).showDirectoryPicker = async () =>
      navigator.storage.getDirectory();
  });
}

// Every file of the private folder, by vault-relative path.
export function privateFiles(page: Page): Promise<Record<string, string>> {
  return page.evaluate(async () => {
    const files: Record<string, string> = {};
    const walk = async (folder: FileSystemDirectoryHandle, prefix: string) => {
      for await (const handle of (
        folder as unknown as { values(): AsyncIterable<FileSystemHandle> }
      ).values()) {
        const path = prefix + handle.name;
        if (handle.kind === 'directory')
          await walk(handle as FileSystemDirectoryHandle, `${path}/`);
        else files[path] = await (await (handle as FileSystemFileHandle).getFile()).text();
      }
    };
    await walk(await navigator.storage.getDirectory(), '');
    return files;
  });
}

// Writes a file into the private folder as another program would.
export function writePrivateFile(page: Page, path: string, text: string): Promise<void> {
  return page.evaluate(
    async ([path, text]) => {
      let folder = await navigator.storage.getDirectory();
      const names = path.split('/');
      for (const name of names.slice(0, -1)) {
        folder = await folder.getDirectoryHandle(name, { create: true });
      }
      const file = await folder.getFileHandle(names[names.length - 1], { create: true });
      const writable = await file.createWritable();
      await writable.write(text);
      await writable.close();
    },
    [path, text] as const,
  );
}
