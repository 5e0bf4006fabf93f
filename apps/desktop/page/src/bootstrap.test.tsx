import { act } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { bootstrap, ROOT_MISSING } from './bootstrap';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

afterEach(() => {
  document.body.replaceChildren();
});

describe('bootstrap', () => {
  it('renders the application root into the root element', async () => {
    const container = document.createElement('div');
    container.id = 'root';
    document.body.replaceChildren(container);
    const root = await act(async () => bootstrap());
    expect(document.getElementById('root')?.textContent).toContain('Quillmark AI');
    act(() => root.unmount());
  });

  it('throws when there is no root element', () => {
    expect(() => bootstrap()).toThrow(ROOT_MISSING);
  });
});
