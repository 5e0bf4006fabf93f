import { runScenarios } from './harness.js';
import { errorScenarios } from './scenarios/errors.js';
import { shellScenarios } from './scenarios/shell.js';

const scenarios = [...shellScenarios, ...errorScenarios];
const ok = await runScenarios(scenarios, process.argv[2]);
process.exit(ok ? 0 : 1);
