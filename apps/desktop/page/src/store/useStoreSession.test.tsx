import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { SessionHistory, SessionMatrices, SessionStore } from './storeSession';
import { useStoreSession } from './useStoreSession';

const history: SessionHistory = {
  recordChanges: vi.fn(),
  rebaseHistory: vi.fn(),
  resetHistory: vi.fn(),
};
const matrices: SessionMatrices = {
  profiles: () => [],
  setProfiles: vi.fn(),
  merge: (list) => list,
};

describe('useStoreSession', () => {
  it('keeps one session across renders and shows its state', async () => {
    const store = {
      storeAvailable: () => true,
      openVault: vi.fn(async () => ({
        root: { kind: 'desktop' as const, path: '/t' },
        tasks: [],
        errors: ['Tasks/a.md: Task file is missing a frontmatter id.'],
        recreated: false,
      })),
      watchVault: vi.fn(async () => true),
      readMatrices: vi.fn(async () => ({ matrices: [], unreadable: false })),
    } as unknown as SessionStore;
    const storage = { read: () => null, write: vi.fn() };
    const { result, rerender } = renderHook(() =>
      useStoreSession({ history, matrices, deps: { store, storage } }),
    );
    const first = result.current.session;
    await act(() => result.current.session.openVaultFolder({ rootPath: '/t', trusted: true }));
    rerender();
    expect(result.current.session).toBe(first);
    expect(result.current.state.root).toEqual({ kind: 'desktop', path: '/t' });
    expect(result.current.state.errors).toEqual([
      'Tasks/a.md: Task file is missing a frontmatter id.',
    ]);
    expect(result.current.state.recentPaths).toEqual(['/t']);
    expect(storage.write).toHaveBeenCalledWith('quillmark-ai-next.vaultPath', '/t');
  });
});
