// True for elements that take typed text: inputs, text areas, selects and anything inside an
// element whose contenteditable is "true". Key handlers leave such targets alone.
export function isTextEntryTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  const tag = target.tagName.toLowerCase();
  if (tag === 'input' || tag === 'textarea' || tag === 'select') return true;
  return target.closest('[contenteditable="true"]') !== null;
}
