import type { FrameActionContext } from './frameActionContext';

// What every action family reads: the frame's newest context, and the frame-held timers.
export interface ActionEnv {
  context(): FrameActionContext;
  showCompletionToast(nextDue: string): void;
}
