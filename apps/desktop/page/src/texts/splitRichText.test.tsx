import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { splitRichText } from './splitRichText';

describe('splitRichText', () => {
  it('puts elements where the placeholders were', () => {
    const { container } = render(
      <p>{splitRichText('{signIn} with an email, or {other}.', { signIn: <b>Sign in</b> })}</p>,
    );
    expect(container.innerHTML).toBe('<p><b>Sign in</b> with an email, or {other}.</p>');
  });

  it('never turns text into markup', () => {
    const { container } = render(<p>{splitRichText('<img src=x> {k}', { k: '<b>' })}</p>);
    expect(container.querySelector('img')).toBeNull();
    expect(container.textContent).toBe('<img src=x> <b>');
  });

  it('keeps plain text as one piece', () => {
    expect(splitRichText('plain')).toEqual(['plain']);
  });
});
