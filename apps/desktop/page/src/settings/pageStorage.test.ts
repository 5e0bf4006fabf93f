import { describe, expect, it } from 'vitest';
import { createPageStorage, pageStorage } from './pageStorage';

describe('pageStorage', () => {
  it('uses the window local storage', () => {
    pageStorage.write('quillmark-ai-next.test', 'v');
    expect(localStorage.getItem('quillmark-ai-next.test')).toBe('v');
    expect(pageStorage.read('quillmark-ai-next.test')).toBe('v');
    pageStorage.remove('quillmark-ai-next.test');
    expect(pageStorage.read('quillmark-ai-next.test')).toBeNull();
  });

  it('tolerates storage that is missing or refuses access', () => {
    const missing = createPageStorage(() => null);
    const refusing = createPageStorage(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    for (const storage of [missing, refusing]) {
      expect(storage.read('k')).toBeNull();
      expect(() => storage.write('k', 'v')).not.toThrow();
      expect(() => storage.remove('k')).not.toThrow();
    }
  });
});
