import type { KeyboardEvent, RefObject } from 'react';
import { SearchIcon } from '../icons/SearchIcon';
import { useTranslator } from '../texts/useTranslator';

export interface ViewSearchProps {
  query: string;
  onQueryChange: (query: string) => void;
  // Shown while a query is active.
  counts: { visible: number; total: number } | null;
  inputRef: RefObject<HTMLInputElement | null>;
}

export function ViewSearch({ query, onQueryChange, counts, inputRef }: ViewSearchProps) {
  const { t } = useTranslator();

  // Escape clears and leaves the box; it never reaches the window's keys.
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    event.nativeEvent.stopImmediatePropagation();
    onQueryChange('');
    event.currentTarget.blur();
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
        onKeyDown={onKeyDown}
      />
      <span className="view-search-count" aria-live="polite">
        {counts === null ? '' : t('search.counts', counts)}
      </span>
    </div>
  );
}
