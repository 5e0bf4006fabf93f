import { useCallback, useState } from 'react';
import type { ContextMenuState } from './contextMenuState';
import type { FrameView } from './frameViews';

// The frame's own interface state (the store session, settings and dialogs keep theirs).
export function useFrameState() {
  const [view, setView] = useState<FrameView>('matrix');
  const [inlineAddQuadrant, setInlineAddQuadrant] = useState<number | null>(null);
  const [editingTaskId, setEditingTaskId] = useState<string | null>(null);
  const [expandedNotes, setExpandedNotes] = useState<ReadonlySet<string>>(() => new Set());
  const [contextMenu, setContextMenu] = useState<ContextMenuState | null>(null);
  const [searchQuery, setSearchQuery] = useState('');
  const [storageStatus, setStorageStatus] = useState('');
  const [loaded, setLoaded] = useState(false);

  const toggleNotes = useCallback((id: string) => {
    setExpandedNotes((current) => {
      const next = new Set(current);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });
  }, []);

  const closeContextMenu = useCallback(() => setContextMenu(null), []);

  // Escape, a matrix switch and Quick Add close the menu and the inline editors.
  const closeTransient = useCallback(() => {
    setContextMenu(null);
    setInlineAddQuadrant(null);
    setEditingTaskId(null);
  }, []);

  return {
    view,
    setView,
    inlineAddQuadrant,
    setInlineAddQuadrant,
    editingTaskId,
    setEditingTaskId,
    expandedNotes,
    toggleNotes,
    contextMenu,
    setContextMenu,
    closeContextMenu,
    searchQuery,
    setSearchQuery,
    storageStatus,
    setStorageStatus,
    loaded,
    setLoaded,
    closeTransient,
  };
}

export type FrameState = ReturnType<typeof useFrameState>;
