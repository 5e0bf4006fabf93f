import {
  useEffect,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type KeyboardEvent as ReactKeyboardEvent,
} from 'react';
import { CheckIcon } from '../icons/CheckIcon';
import { ChevronDownIcon } from '../icons/ChevronDownIcon';
import { menuPlacement, visibleBand, type MenuPlacement } from './dropdownPlacement';

export interface DropdownOption {
  value: string;
  label: string;
}

export interface DropdownProps {
  ariaLabel: string;
  value: string;
  options: readonly DropdownOption[];
  onChange: (value: string) => void;
  disabled?: boolean;
}

const BELOW: MenuPlacement = { above: false, maxHeight: null };
const clamp = (n: number, max: number) => Math.max(0, Math.min(n, max));

// The page's one single-choice list: a button that opens a list box of options.
export function Dropdown({ ariaLabel, value, options, onChange, disabled = false }: DropdownProps) {
  const listId = useId();
  const root = useRef<HTMLDivElement>(null);
  const trigger = useRef<HTMLButtonElement>(null);
  const list = useRef<HTMLUListElement>(null);
  const [open, setOpen] = useState(false);
  const [placement, setPlacement] = useState<MenuPlacement>(BELOW);
  const frame = useRef(0);

  const found = options.findIndex((option) => option.value === value);
  const currentIndex = found === -1 ? 0 : found;
  const current = options[currentIndex];
  const last = options.length - 1;

  const focusOption = (index: number) => {
    window.cancelAnimationFrame(frame.current);
    frame.current = window.requestAnimationFrame(() => {
      const items = root.current?.querySelectorAll<HTMLElement>('[data-dropdown-option]');
      items?.[clamp(index, (items?.length ?? 1) - 1)]?.focus();
    });
  };
  useEffect(() => () => window.cancelAnimationFrame(frame.current), []);

  const close = (refocus: boolean) => {
    setOpen(false);
    if (refocus) trigger.current?.focus();
  };

  const openAt = (index: number) => {
    setOpen(true);
    focusOption(clamp(index, last));
  };

  const choose = (option: DropdownOption) => {
    onChange(option.value);
    close(true);
  };

  useLayoutEffect(() => {
    if (!open) {
      setPlacement((was) => (was === BELOW ? was : BELOW));
      return;
    }
    if (!root.current || !trigger.current || !list.current) return;
    const rect = trigger.current.getBoundingClientRect();
    setPlacement(
      menuPlacement(
        { top: rect.top, bottom: rect.bottom },
        visibleBand(root.current),
        list.current.scrollHeight,
      ),
    );
  }, [open]);

  useEffect(() => {
    if (!open) return undefined;
    const onPointerDown = (event: Event) => {
      if (root.current && !root.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('pointerdown', onPointerDown);
    return () => document.removeEventListener('pointerdown', onPointerDown);
  }, [open]);

  const onTriggerKeyDown = (event: ReactKeyboardEvent<HTMLButtonElement>) => {
    let index: number;
    if (event.key === 'ArrowDown') index = currentIndex + 1;
    else if (event.key === 'ArrowUp') index = currentIndex - 1;
    else if (event.key === 'Enter' || event.key === ' ') index = currentIndex;
    else return;
    event.preventDefault();
    openAt(index);
  };

  const onOptionKeyDown = (event: ReactKeyboardEvent<HTMLButtonElement>, index: number) => {
    const moves: Record<string, number> = {
      ArrowDown: index + 1,
      ArrowUp: index - 1,
      Home: 0,
      End: last,
    };
    if (event.key === 'Enter' || event.key === ' ') {
      event.preventDefault();
      choose(options[index]);
    } else if (event.key in moves) {
      event.preventDefault();
      focusOption(clamp(moves[event.key], last));
    }
  };

  const onRootKeyDown = (event: ReactKeyboardEvent<HTMLDivElement>) => {
    if (!open || event.key !== 'Escape') return;
    event.preventDefault();
    event.stopPropagation();
    close(true);
  };

  return (
    <div
      ref={root}
      className={open ? 'dropdown-select is-open' : 'dropdown-select'}
      onKeyDown={onRootKeyDown}
    >
      <button
        ref={trigger}
        type="button"
        className="dropdown-select-trigger"
        aria-label={ariaLabel}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-controls={listId}
        disabled={disabled}
        onClick={() => setOpen((was) => !was)}
        onKeyDown={onTriggerKeyDown}
        onKeyUp={(event) => {
          // Space opened the list on key down; its key-up click must not close it again.
          if (event.key === ' ') event.preventDefault();
        }}
      >
        <span>{current?.label ?? ''}</span>
        <ChevronDownIcon className="dropdown-select-arrow" />
      </button>
      {open && (
        <ul
          ref={list}
          id={listId}
          className={placement.above ? 'dropdown-select-menu is-above' : 'dropdown-select-menu'}
          role="listbox"
          aria-label={ariaLabel}
          style={placement.maxHeight === null ? undefined : { maxHeight: placement.maxHeight }}
        >
          {options.map((option, index) => {
            const selected = index === currentIndex;
            return (
              <li key={option.value} role="presentation">
                <button
                  type="button"
                  className={
                    selected ? 'dropdown-select-option is-selected' : 'dropdown-select-option'
                  }
                  role="option"
                  aria-selected={selected}
                  data-dropdown-option="true"
                  onClick={() => choose(option)}
                  onKeyDown={(event) => onOptionKeyDown(event, index)}
                >
                  <span>{option.label}</span>
                  {selected && <CheckIcon />}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
