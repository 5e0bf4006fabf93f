import { afterEach, describe, expect, it } from 'vitest';
import { visibleBand } from './dropdownPlacement';

afterEach(() => {
  document.body.innerHTML = '';
});

function box(element: HTMLElement, top: number, bottom: number) {
  element.getBoundingClientRect = () => ({ top, bottom }) as DOMRect;
}

describe('visibleBand', () => {
  it('narrows the window to every clipping ancestor, keeping the largest top and smallest bottom', () => {
    document.body.innerHTML = `
      <div id="outer" style="overflow: hidden">
        <div id="plain">
          <div id="inner" style="overflow-y: auto">
            <div id="control"></div>
          </div>
        </div>
      </div>`;
    box(document.getElementById('outer')!, 40, 500);
    box(document.getElementById('plain')!, 0, 100);
    box(document.getElementById('inner')!, 20, 700);
    expect(visibleBand(document.getElementById('control')!)).toEqual({ top: 40, bottom: 500 });
  });

  it('is the whole window without clipping ancestors', () => {
    document.body.innerHTML = '<div><div id="control"></div></div>';
    expect(visibleBand(document.getElementById('control')!)).toEqual({
      top: 0,
      bottom: window.innerHeight,
    });
  });
});
