// Export on the real program: the settings' CSV and JSON buttons go through the program's own
// save dialog (a GTK file chooser window, answered by typing a path), and both files are read back.
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { answerFileDialog, assert, assertEqual, text, waitFor } from '../harness.js';
import { clickNamed, seedFolder } from './frame.js';

async function exportAs(app, label, file) {
  assert(await clickNamed(app, '[role=dialog] button', label), `the ${label} button`);
  await answerFileDialog('Export tasks', file);
  await waitFor(() => existsSync(file), `${file} to be written`);
}

const exportBoth = {
  name: 'export writes CSV and JSON through the save dialog, and both read back',
  async run({ driver, profile, shot }) {
    seedFolder(profile);
    const app = await driver.open(profile);
    try {
      await waitFor(
        () => app.eval('return document.querySelector("[data-task-id]") !== null'),
        'the seeded row',
      );
      await app.eval('document.getElementById("settingsBtn").click()');
      await waitFor(() => clickNamed(app, '[role=tab]', 'Task folder'), 'the settings dialog');
      const out = profile.file('home', 'exports');
      const csvFile = path.join(out, 'tasks.csv');
      const jsonFile = path.join(out, 'tasks.json');
      mkdirSync(out, { recursive: true });

      await exportAs(app, 'Export as CSV...', csvFile);
      await waitFor(
        async () =>
          (await text(app, '[role=dialog] [role=status]')) === `Exported 1 task to ${csvFile}.`,
        'the CSV status',
      );
      const csv = readFileSync(csvFile, 'utf8');
      assert(csv.startsWith('\uFEFFid,title,quadrant,quadrant_name,matrix,status,'), 'CSV header');
      const lines = csv.slice(1).split('\r\n');
      assertEqual(lines.length, 3, 'header, one row and the final line end');
      assertEqual(lines[2], '', 'the CSV ends with CR LF');
      assert(
        lines[1].startsWith(
          '6b1e0c4e-2f1a-4d8b-9a57-3c1f0d2e4b61,Water the plants,2,Schedule,General,active,',
        ),
        `CSV row: ${lines[1]}`,
      );

      await exportAs(app, 'Export as JSON...', jsonFile);
      await waitFor(
        async () =>
          (await text(app, '[role=dialog] [role=status]')) === `Exported 1 task to ${jsonFile}.`,
        'the JSON status',
      );
      const jsonText = readFileSync(jsonFile, 'utf8');
      assert(jsonText.endsWith('}\n'), 'the JSON ends with one LF');
      const json = JSON.parse(jsonText);
      assertEqual(
        Object.keys(json),
        ['schema_version', 'exported_at', 'matrices', 'tasks'],
        'keys',
      );
      assertEqual(json.schema_version, 1, 'schema version');
      assertEqual(json.matrices, [{ id: 'general', name: 'General' }], 'matrices');
      assertEqual(
        json.tasks.map((task) => [task.title, task.quadrant, task.quadrant_name, task.tags]),
        [['Water the plants', 2, 'Schedule', ['home']]],
        'tasks',
      );
      await shot();
    } finally {
      await app.close();
    }
  },
};

export const exportScenarios = [exportBoth];
