import type { FocusEvent } from 'react';

// A field counts as touched when the user leaves it, except for a button press: the problem
// line would push the pressed button away before the press ends, and the button's own action
// checks the field (or discards it) anyway.
export function touchOnLeave(touch: () => void) {
  return (event: FocusEvent<HTMLElement>) => {
    if (event.relatedTarget instanceof HTMLButtonElement) return;
    touch();
  };
}
