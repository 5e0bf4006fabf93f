import type { Task } from '@quillmark/core';

// The one dialog the page shows at a time; the type decides the component.
export type DialogRequest =
  | { type: 'settings'; tab?: string }
  | { type: 'welcome'; source: 'firstRun' | 'settings' }
  | { type: 'quickCapture' }
  | { type: 'aiReview'; items: unknown[]; status?: unknown }
  | { type: 'deleteTask'; task: Task }
  | { type: 'addMatrix' }
  | { type: 'addTask'; quadrant?: number }
  | { type: 'schedule'; task: Task }
  | { type: 'tagsPriority'; task: Task }
  | { type: 'trash' }
  | { type: 'conflicts' }
  | { type: 'notices' }
  | { type: 'pro'; returnTo?: 'settings' };

export type DialogType = DialogRequest['type'];
