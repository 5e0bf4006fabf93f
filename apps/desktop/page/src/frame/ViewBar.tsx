import type { ReactNode } from 'react';

export interface ViewBarProps {
  selector: ReactNode;
  tabs: ReactNode;
  search: ReactNode;
  history: ReactNode;
}

export function ViewBar({ selector, tabs, search, history }: ViewBarProps) {
  return (
    <nav className="view-bar">
      <div className="navigation-group">
        {selector}
        {tabs}
      </div>
      {search}
      {history}
    </nav>
  );
}
