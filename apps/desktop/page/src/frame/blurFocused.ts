// Takes the keyboard focus from the focused element, so an open editor commits its text.
export function blurFocused(): void {
  const active = document.activeElement;
  if (active instanceof HTMLElement && active !== document.body) active.blur();
}
