export function DragGrip() {
  return (
    <span className="task-drag-grip" aria-hidden="true">
      <i />
      <i />
      <i />
      <i />
      <i />
      <i />
    </span>
  );
}
