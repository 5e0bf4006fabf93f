export function DropIndicator() {
  return <div className="task-drop-indicator" aria-hidden="true" />;
}
