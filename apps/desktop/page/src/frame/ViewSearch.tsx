import { useRef, type FocusEvent, type KeyboardEvent, type RefObject } from 'react';
import { SearchIcon } from '../icons/SearchIcon';
import { useTranslator } from '../texts/useTranslator';
import { focusFirst, viewHome } from '../views/viewFocus';

export interface ViewSearchProps {
  query: string;
  onQueryChange: (query: string) => void;
  // Shown while a query is active.
  counts: { visible: number; total: number } | null;
  inputRef: RefObject<HTMLInputElement | null>;
}

export function ViewSearch({ query, onQueryChange, counts, inputRef }: ViewSearchProps) {
  const { t } = useTranslator();
  // The element the user came from, to go back to on Escape.
  const cameFrom = useRef<HTMLElement | null>(null);
  const onFocus = (event: FocusEvent<HTMLInputElement>) => {
    cameFrom.current = event.relatedTarget instanceof HTMLElement ? event.relatedTarget : null;
  };

  // Escape clears and leaves the box, back to where the user came from, else to the shown view;
  // it never reaches the window's keys.
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    event.nativeEvent.stopImmediatePropagation();
    onQueryChange('');
    const box = event.currentTarget;
    if (box.ownerDocument.activeElement !== box) return;
    if (!focusFirst([cameFrom.current, viewHome()])) box.blur();
  };

  return (
    <div className="view-search" role="search">
      <SearchIcon size={13} />
      <input
        ref={inputRef}
        type="search"
        value={query}
        placeholder={t('search.placeholder')}
        aria-label={t('search.label')}
        onChange={(event) => onQueryChange(event.target.value)}
        onFocus={onFocus}
        onKeyDown={onKeyDown}
      />
      <span className="view-search-count" aria-live="polite">
        {counts === null ? '' : t('search.counts', counts)}
      </span>
    </div>
  );
}
