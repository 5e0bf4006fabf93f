export const frameViews = [
  { id: 'matrix', labelKey: 'view.matrix' },
  { id: 'due', labelKey: 'view.due' },
  { id: 'schedule', labelKey: 'view.recurring' },
  { id: 'completed', labelKey: 'view.done' },
] as const;

export type FrameView = (typeof frameViews)[number]['id'];
