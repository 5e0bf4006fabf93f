/**
 * Makes everything behind a dialog inert except the title bar's drag area and window controls.
 * Answers the function that undoes exactly what was done; elements inert before stay so.
 */
export function makeBackgroundInert(root: ParentNode = document): () => void {
  const targets: Element[] = [];
  const frame = root.querySelector('.app-frame');
  if (frame) {
    for (const child of Array.from(frame.children)) {
      if (!child.classList.contains('title-bar')) targets.push(child);
    }
    const actions = frame.querySelector('.title-bar .title-actions');
    if (actions) {
      for (const child of Array.from(actions.children)) {
        if (!child.hasAttribute('data-window-control')) targets.push(child);
      }
    }
  }
  const changed = targets.filter((element) => !element.hasAttribute('inert'));
  for (const element of changed) element.setAttribute('inert', '');
  return () => {
    for (const element of changed) element.removeAttribute('inert');
  };
}
