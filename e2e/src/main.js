import { runScenarios } from './harness.js';
import { accountScenarios } from './scenarios/account.js';
import { aiScenarios } from './scenarios/ai.js';
import { boardScenarios } from './scenarios/board.js';
import { dialogScenarios } from './scenarios/dialogs.js';
import { errorScenarios } from './scenarios/errors.js';
import { exportScenarios } from './scenarios/export.js';
import { frameScenarios } from './scenarios/frame.js';
import { keyboardScenarios } from './scenarios/keyboard.js';
import { lockedKeyringScenarios } from './scenarios/lockedKeyring.js';
import { looksScenarios } from './scenarios/looks.js';
import { reminderScenarios } from './scenarios/reminders.js';
import { shellScenarios } from './scenarios/shell.js';
import { storeScenarios } from './scenarios/store.js';
import { trayScenarios } from './scenarios/tray.js';
import { voiceScenarios } from './scenarios/voice.js';
import { settingsScenarios } from './scenarios/settings.js';
import { trayWatcher } from './tray.js';

const scenarios = [
  ...shellScenarios,
  ...errorScenarios,
  ...trayScenarios,
  ...frameScenarios,
  ...boardScenarios,
  ...dialogScenarios,
  ...reminderScenarios,
  ...settingsScenarios,
  ...storeScenarios,
  ...exportScenarios,
  ...keyboardScenarios,
  ...accountScenarios,
  ...aiScenarios,
  ...lockedKeyringScenarios,
  ...voiceScenarios,
  // The screenshot tour reloads the page many times; it runs only when asked for by name.
  ...(process.argv[2]?.includes('looks') ? looksScenarios : []),
];
// A tray host is present unless a scenario takes it away.
await trayWatcher.start();
let ok = false;
try {
  ok = await runScenarios(scenarios, process.argv[2]);
} finally {
  await trayWatcher.stop();
  trayWatcher.remove();
}
process.exit(ok ? 0 : 1);
