// The page served on 127.0.0.1 in Chromium keeps its tasks in a folder the browser granted:
// files written through the page are the bytes the desktop program writes for the same task.
import { normalizeTask } from '@quillmark/core';
import { canonicalTaskPath, parseTaskFile, serializeTaskFile } from '@quillmark/markdown-store';
import { existsSync } from 'node:fs';
import type { Server } from 'node:http';
import { fileURLToPath } from 'node:url';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
// @ts-expect-error plain JavaScript module without types
import { servePage } from '../../scripts/lib/serve_page.mjs';
import {
  answerPickerWithPrivateFolder,
  launchChromium,
  privateFiles,
  writePrivateFile,
} from './chromium';

const PAGE_DIR =
  process.env.QM_BROWSER_PAGE ?? fileURLToPath(new URL('../../build/page-dist', import.meta.url));

const DESKTOP_TASK = normalizeTask({
  id: 'desk0001-0000-4000-8000-000000000001',
  title: 'Pay rent',
  quadrant: 1,
  notes: 'Written by the desktop program.',
  tags: ['home'],
  createdAt: '2025-03-01T08:00:00.000Z',
  updatedAt: '2025-03-01T08:00:00.000Z',
});
const DESKTOP_PATH = canonicalTaskPath(DESKTOP_TASK);
const DESKTOP_TEXT = serializeTaskFile(DESKTOP_TASK);

let server: Server;
let browser: Browser;
let page: Page;
const pageErrors: string[] = [];

beforeAll(async () => {
  if (!existsSync(`${PAGE_DIR}/index.html`)) throw new Error(`no built page in ${PAGE_DIR}`);
  const served = await servePage(PAGE_DIR);
  server = served.server;
  browser = await launchChromium();
  page = await (await browser.newContext()).newPage();
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await answerPickerWithPrivateFolder(page);
  await page.goto(served.url);
});

afterAll(async () => {
  await browser?.close();
  server?.close();
});

const taskFiles = async () =>
  Object.entries(await privateFiles(page)).filter(([path]) => /^(Tasks|Archive)\//.test(path));

// The one task file whose title is given, checked against what the desktop program writes.
async function fileOf(title: string): Promise<[string, string]> {
  const found = (await taskFiles()).filter(([path, text]) => {
    try {
      return !path.includes('.conflict-') && parseTaskFile(text, path).title === title;
    } catch {
      return false;
    }
  });
  expect(found).toHaveLength(1);
  const [path, text] = found[0];
  const task = parseTaskFile(text, path);
  expect(path).toBe(canonicalTaskPath(task));
  expect(text).toBe(serializeTaskFile(task, task.frontmatter));
  return [path, text];
}

const row = (title: string) => page.locator(`.task-row[aria-label="${title}"]`);

async function menu(title: string, entry: string) {
  await row(title).click({ button: 'right' });
  await page.locator('.context-menu [role=menuitem]', { hasText: entry }).click();
}

describe('the browser build with a folder it was granted', () => {
  it('opens a folder whose task file the desktop program wrote, and leaves it unchanged', async () => {
    await writePrivateFile(page, DESKTOP_PATH, DESKTOP_TEXT);
    await page.getByRole('dialog').getByRole('button', { name: 'Choose folder' }).click();
    await expect
      .poll(() => page.locator('[role=dialog]').innerText())
      .toContain('A task folder is connected for this browser session.');
    await page.getByRole('button', { name: 'Skip' }).click();
    await row('Pay rent').waitFor();
    const files = await privateFiles(page);
    expect(files[DESKTOP_PATH]).toBe(DESKTOP_TEXT);
    expect(Object.keys(files).sort()).toEqual(['.quillmark/matrices.json', DESKTOP_PATH]);
  });

  it('adds, renames and moves a task, writing the desktop bytes at the canonical path', async () => {
    await page.getByRole('button', { name: 'Add task to Schedule' }).click();
    await page.getByRole('textbox', { name: 'New task title' }).fill('Call the bank');
    await page.keyboard.press('Enter');
    await expect.poll(async () => (await taskFiles()).length).toBe(2);
    const [added] = await fileOf('Call the bank');
    expect(added).toMatch(/^Tasks\/active\/\d{4}-\d{2}-\d{2}-call-the-bank--[\w-]{8}\.md$/);

    await menu('Call the bank', 'Edit');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('Call the bank today');
    await page.keyboard.press('Enter');
    await row('Call the bank today').waitFor();
    await expect.poll(async () => (await taskFiles()).map(([path]) => path)).not.toContain(added);
    const [renamed] = await fileOf('Call the bank today');
    expect(renamed).toContain('call-the-bank-today');

    await menu('Call the bank today', 'Q4');
    await expect
      .poll(async () => (await fileOf('Call the bank today'))[1])
      .toMatch(/^quadrant: 4$/m);
    expect((await taskFiles()).length).toBe(2);
  });

  it('keeps an outside change made between reading and saving as a conflict copy', async () => {
    const [path, text] = await fileOf('Call the bank today');
    const outside = text.replace(/\n*$/, '\n\nAdded in another editor.\n');
    await writePrivateFile(page, path, outside);
    await menu('Call the bank today', 'Q3');
    const copyName = new RegExp(`^${path.replace('.md', '')}\\.conflict-\\d{13}\\.md$`);
    await expect
      .poll(async () => (await taskFiles()).filter(([name]) => copyName.test(name)).length)
      .toBe(1);
    const copy = (await taskFiles()).find(([name]) => copyName.test(name))!;
    expect(copy[1]).toBe(outside);
    expect((await fileOf('Call the bank today'))[1]).toMatch(/^quadrant: 3$/m);
    await expect
      .poll(() => page.locator('body').innerText())
      .toContain(`External change detected for ${path}.`);
  });

  it('deletes a task into the trash with its exact bytes', async () => {
    const [, text] = await fileOf('Call the bank today');
    await menu('Call the bank today', 'Delete');
    await page.getByRole('dialog').locator('.danger-button', { hasText: 'Delete' }).click();
    await row('Call the bank today').waitFor({ state: 'detached' });
    const files = await privateFiles(page);
    const trash = Object.keys(files).filter((name) => name.startsWith('.quillmark/trash/'));
    expect(trash).toHaveLength(1);
    expect(trash[0]).toMatch(/call-the-bank-today--[\w-]{8}--deleted-\d{13}\.md$/);
    expect(files[trash[0]]).toBe(text);
    expect(files[DESKTOP_PATH]).toBe(DESKTOP_TEXT);
  });

  it('describes the folder in the settings and exports the tasks as a download', async () => {
    await page.locator('#settingsBtn').click();
    await page.getByRole('tab', { name: 'Task folder' }).click();
    await expect
      .poll(() => page.getByRole('tabpanel').innerText())
      .toContain('A task folder is connected for this browser session.');
    const [download] = await Promise.all([
      page.waitForEvent('download'),
      page.getByRole('button', { name: 'Export as JSON...' }).click(),
    ]);
    expect(download.suggestedFilename()).toMatch(/^Quillmark-AI-tasks-\d{4}-\d{2}-\d{2}\.json$/);
    const exported = JSON.parse(
      await new Response((await download.createReadStream()) as never).text(),
    );
    expect(exported.tasks.map((task: { title: string }) => task.title)).toEqual(['Pay rent']);
    expect(pageErrors).toEqual([]);
  });
});

const announced = () => page.getByTestId('live-announcer').innerText();

describe('the browser build without its folder', () => {
  it('shows no window buttons and no task-file entries, which only the desktop app has', async () => {
    await page.keyboard.press('Escape');
    await page.keyboard.press('Escape');
    expect(await page.locator('[data-window-control]').count()).toBe(0);
    await row('Pay rent').click({ button: 'right' });
    const entries = await page.locator('.context-menu [role=menuitem]').allInnerTexts();
    expect(entries).toContain('Edit');
    expect(entries).not.toContain('Open task file');
    expect(entries).not.toContain('Show in folder');
    await page.keyboard.press('Escape');
  });

  it('after a reload says nothing is saved, and choosing the folder again shows its tasks', async () => {
    const before = await privateFiles(page);
    await page.reload();
    const notice = page.locator('.no-folder-notice');
    await notice.waitFor();
    expect(await notice.innerText()).toContain(
      'No task folder is open, so nothing you add or change here is saved.',
    );
    expect(await row('Pay rent').count()).toBe(0);

    await page.keyboard.press('Control+N');
    await page.getByRole('textbox', { name: 'New task title' }).fill('Buy stamps');
    await page.keyboard.press('Enter');
    await row('Buy stamps').waitFor();
    await expect
      .poll(announced)
      .toBe('Added “Buy stamps” to Do First, but it is not saved: no task folder is open.');
    expect(await privateFiles(page)).toEqual(before);

    await notice.getByRole('button', { name: 'Choose folder' }).click();
    await row('Pay rent').waitFor();
    await notice.waitFor({ state: 'detached' });
    expect(await privateFiles(page)).toEqual(before);
    expect(pageErrors).toEqual([]);
  });
});

describe('the browser build reloaded during the welcome tour', () => {
  it('does not add the example tasks a second time', async () => {
    const context = await browser.newContext();
    const tour = await context.newPage();
    try {
      await answerPickerWithPrivateFolder(tour);
      await tour.goto(page.url());
      const dialog = tour.getByRole('dialog');
      const addExamples = async () => {
        await dialog.getByRole('button', { name: 'Choose folder' }).click();
        await dialog.getByRole('button', { name: 'Next' }).click();
        await dialog.getByRole('button', { name: 'Add 4 example tasks' }).click();
        await expect
          .poll(() => dialog.innerText())
          .toContain('4 example tasks are in your Matrix.');
      };
      const exampleFiles = async () =>
        Object.keys(await privateFiles(tour)).filter((path) => path.startsWith('Tasks/')).length;
      await addExamples();
      expect(await exampleFiles()).toBe(4);

      await tour.reload();
      await addExamples();
      expect(await exampleFiles()).toBe(4);
    } finally {
      await context.close();
    }
  });
});
