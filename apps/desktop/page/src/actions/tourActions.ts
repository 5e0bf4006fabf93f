import type { AiTypeId } from '../settings/aiTypeIds';
import type { StartupState } from '../settings/startupState';
import type { ActionEnv } from './actionEnv';

interface TourDeps {
  selectMatrix: (id: string) => void;
}

export type TourChoice = 'pro' | 'settings' | 'skip' | string;

// The welcome tour's choices, the reminder toast's Open, and open at login.
export function makeTourActions(env: ActionEnv, deps: TourDeps) {
  const showWelcomeTour = () => {
    const context = env.context();
    context.setView('matrix');
    context.openDialog({ type: 'welcome', source: 'settings' });
  };

  const finishWelcomeTour = (choice: TourChoice) => {
    const context = env.context();
    context.updateSettings({ onboardingCompleted: true, onboardingVersion: 1 });
    if (choice === 'pro') context.openDialog({ type: 'pro' });
    else if (choice === 'settings') context.openDialog({ type: 'settings', tab: 'ai' });
    else context.closeDialog();
  };

  const chooseAiProvider = (provider: AiTypeId) =>
    env.context().updateSettings({ aiProvider: provider });

  const openReminderTask = (taskId: string) => {
    const context = env.context();
    context.dismissReminderToast();
    const task = context.session.getState().tasks.find((entry) => entry.id === taskId);
    if (!task) return;
    deps.selectMatrix(task.matrixId);
    context.setView('matrix');
  };

  // Callbacks of useOpenAtLogin: the settings follow the back end's state.
  const syncOpenAtLogin = (state: StartupState) => {
    const context = env.context();
    if (context.settings.autoStart !== state.enabled) {
      context.updateSettings({ autoStart: state.enabled });
    }
  };
  const openAtLoginFailed = (message: string) => env.context().setErrors([message]);

  return {
    showWelcomeTour,
    finishWelcomeTour,
    chooseAiProvider,
    openReminderTask,
    syncOpenAtLogin,
    openAtLoginFailed,
  };
}
