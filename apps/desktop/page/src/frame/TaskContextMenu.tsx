import type { MatrixProfile } from '@quillmark/core';
import { useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useTranslator } from '../texts/useTranslator';
import { clampMenuPosition, MENU_GUESS, type MenuPoint } from './clampMenuPosition';
import { contextMenuEntries, type MenuAction, type MenuEntry } from './contextMenuEntries';
import type { ContextMenuState } from './contextMenuState';

export interface TaskContextMenuProps {
  menu: ContextMenuState;
  profiles: readonly MatrixProfile[];
  onAction: (action: MenuAction, entry: Extract<MenuEntry, { kind: 'item' }>) => void;
  onClose: () => void;
  // Whether "Open task file" and "Show in folder" can work here (a desktop folder is open).
  fileActions?: boolean;
  // Draws a quadrant's glyph beside a move entry.
  renderGlyph?: (quadrant: number) => ReactNode;
}

function items(menu: HTMLElement | null): HTMLElement[] {
  return menu ? Array.from(menu.querySelectorAll<HTMLElement>('[role="menuitem"]')) : [];
}

export function TaskContextMenu({
  menu,
  profiles,
  onAction,
  onClose,
  fileActions = true,
  renderGlyph,
}: TaskContextMenuProps) {
  const { t } = useTranslator();
  const ref = useRef<HTMLMenuElement | null>(null);
  const [position, setPosition] = useState<MenuPoint>(() =>
    clampMenuPosition(menu.x, menu.y, MENU_GUESS.width, MENU_GUESS.height),
  );
  const entries = contextMenuEntries(menu.task, profiles, t, fileActions);

  useLayoutEffect(() => {
    const place = () => {
      const box = ref.current?.getBoundingClientRect();
      const width = box && box.width > 0 ? box.width : MENU_GUESS.width;
      const height = box && box.height > 0 ? box.height : MENU_GUESS.height;
      setPosition(clampMenuPosition(menu.x, menu.y, width, height));
    };
    place();
    items(ref.current)[0]?.focus();
    window.addEventListener('resize', place);
    return () => window.removeEventListener('resize', place);
  }, [menu]);

  const closeToAnchor = () => {
    onClose();
    menu.anchor?.focus();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLMenuElement>) => {
    const list = items(ref.current);
    const index = list.indexOf(document.activeElement as HTMLElement);
    let next: number | null = null;
    if (event.key === 'ArrowDown') next = (index + 1) % list.length;
    else if (event.key === 'ArrowUp') next = (index - 1 + list.length) % list.length;
    else if (event.key === 'Home') next = 0;
    else if (event.key === 'End') next = list.length - 1;
    else if (event.key === 'Escape' || event.key === 'Tab') {
      event.preventDefault();
      event.stopPropagation();
      event.nativeEvent.stopImmediatePropagation();
      closeToAnchor();
      return;
    }
    if (next === null || list.length === 0) return;
    event.preventDefault();
    list[next].focus();
  };

  const run = (entry: Extract<MenuEntry, { kind: 'item' }>) => {
    if (entry.refocus) menu.anchor?.focus();
    onAction(entry.action, entry);
  };

  const title = menu.task.title;
  return (
    <menu
      ref={ref}
      className="context-menu"
      role="menu"
      aria-label={title ? t('menu.actionsFor', { title }) : t('menu.taskActions')}
      style={{ position: 'fixed', left: position.x, top: position.y }}
      onKeyDown={onKeyDown}
      onClick={(event) => event.stopPropagation()}
      onContextMenu={(event) => event.preventDefault()}
    >
      {entries.map((entry, index) => {
        if (entry.kind === 'separator') return <li key={`s${index}`} role="separator" />;
        if (entry.kind === 'heading') {
          return (
            <li key={`h${index}`} className="context-menu-heading" aria-hidden="true">
              {entry.label}
            </li>
          );
        }
        return (
          <li key={`${entry.action}-${entry.quadrant ?? entry.matrixId ?? ''}`} role="none">
            <button
              type="button"
              role="menuitem"
              tabIndex={-1}
              className={entry.danger ? 'danger' : undefined}
              aria-label={entry.ariaLabel}
              onClick={() => run(entry)}
            >
              {entry.quadrant !== undefined && renderGlyph ? renderGlyph(entry.quadrant) : null}
              <span>{entry.label}</span>
            </button>
          </li>
        );
      })}
    </menu>
  );
}
