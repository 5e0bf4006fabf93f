import type { KeyboardEvent } from 'react';

function nextIndex(key: string, index: number, count: number): number | null {
  switch (key) {
    case 'ArrowRight':
    case 'ArrowDown':
      return (index + 1) % count;
    case 'ArrowLeft':
    case 'ArrowUp':
      return (index - 1 + count) % count;
    case 'Home':
      return 0;
    case 'End':
      return count - 1;
    default:
      return null;
  }
}

// Arrow, Home and End keys of a radio group of cards: the selection follows the focus.
export function onChoiceGroupKeyDown(event: KeyboardEvent<HTMLElement>): void {
  const target = event.target as HTMLElement;
  if (!target.matches?.('[data-choice-card]')) return;
  const cards = Array.from(
    event.currentTarget.querySelectorAll<HTMLButtonElement>('[data-choice-card]'),
  ).filter((card) => !card.disabled);
  const index = cards.indexOf(target as HTMLButtonElement);
  if (index === -1) return;
  const next = nextIndex(event.key, index, cards.length);
  if (next === null) return;
  event.preventDefault();
  cards[next].focus();
  cards[next].click();
}
