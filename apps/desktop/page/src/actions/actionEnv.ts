import type { FrameActionContext } from './frameActionContext';

// What every action family reads: the frame's newest context.
export interface ActionEnv {
  context(): FrameActionContext;
}
