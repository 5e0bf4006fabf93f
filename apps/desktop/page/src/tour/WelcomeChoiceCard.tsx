import { useId } from 'react';
import { CheckIcon } from '../icons/CheckIcon';

export interface WelcomeChoiceCardProps {
  title: string;
  body: string;
  hint?: string;
  selected: boolean;
  focusable?: boolean;
  onSelect: () => void;
}

// One radio card of the tour's AI choice.
export function WelcomeChoiceCard({
  title,
  body,
  hint = '',
  selected,
  focusable = selected,
  onSelect,
}: WelcomeChoiceCardProps) {
  const id = useId();
  const described = hint ? `${id}-body ${id}-hint` : `${id}-body`;
  return (
    <button
      type="button"
      role="radio"
      className={
        selected
          ? 'welcome-path-card welcome-choice-card is-selected'
          : 'welcome-path-card welcome-choice-card'
      }
      aria-checked={selected}
      aria-labelledby={`${id}-title`}
      aria-describedby={described}
      tabIndex={focusable ? 0 : -1}
      data-choice-card="true"
      onClick={onSelect}
    >
      <h3 id={`${id}-title`}>
        {title}
        {selected ? <CheckIcon size={14} /> : null}
      </h3>
      <span id={`${id}-body`}>{body}</span>
      {hint ? <span id={`${id}-hint`}>{hint}</span> : null}
    </button>
  );
}
