const FOCUSABLE = [
  'a[href]',
  'button:not([disabled])',
  'input:not([disabled])',
  'select:not([disabled])',
  'textarea:not([disabled])',
  "[tabindex]:not([tabindex='-1'])",
].join(', ');

/** The elements inside a container that Tab may reach, in document order. */
export function focusableElements(container: Element): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) =>
      !element.hasAttribute('disabled') && element.getAttribute('aria-hidden') !== 'true',
  );
}

/** Where focus goes when a dialog opens: a marked field, else the first control, else the card. */
export function initialFocusTarget(card: HTMLElement): HTMLElement {
  const items = focusableElements(card);
  const marked = items.find(
    (element) =>
      element.getAttribute('data-autofocus') === 'true' || element.hasAttribute('autofocus'),
  );
  return marked ?? items[0] ?? card;
}

/** The element Tab (or Shift+Tab) moves to from the focused one, wrapping at both ends. */
export function nextTabStop(
  items: readonly HTMLElement[],
  current: Element | null,
  backwards: boolean,
): HTMLElement | null {
  if (items.length === 0) return null;
  const index = current ? items.indexOf(current as HTMLElement) : -1;
  if (index === -1) return backwards ? items[items.length - 1] : items[0];
  const step = backwards ? -1 : 1;
  return items[(index + step + items.length) % items.length];
}

/**
 * The control a disabled one hands the focus to: the closest focusable element before it in the
 * same landmark (the field whose submit button it is), else after it.
 */
export function standInFor(element: HTMLElement): HTMLElement | null {
  const scope =
    element.closest('aside, form, section, [role=dialog]') ?? element.ownerDocument.body;
  const items = focusableElements(scope).filter((item) => !item.closest('[inert]'));
  const before = items.filter(
    (item) => item.compareDocumentPosition(element) & Node.DOCUMENT_POSITION_FOLLOWING,
  );
  return before[before.length - 1] ?? items.find((item) => !before.includes(item)) ?? null;
}
