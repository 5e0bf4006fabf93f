import { runScenarios } from './harness.js';
import { shellScenarios } from './scenarios/shell.js';

const scenarios = [...shellScenarios];
const ok = await runScenarios(scenarios, process.argv[2]);
process.exit(ok ? 0 : 1);
