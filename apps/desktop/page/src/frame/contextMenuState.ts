import type { Task } from '@quillmark/core';

// An open task menu: pointer position, task, and the task's row element.
export interface ContextMenuState {
  x: number;
  y: number;
  task: Task;
  anchor: HTMLElement | null;
}
