import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DateField } from './DateField';

afterEach(cleanup);

describe('DateField', () => {
  it.each([
    ['an empty field', '', false, true],
    ['a date switched off', '2025-03-12', true, true],
    ['a set date', '2025-03-12', false, false],
  ])('reads "No date" for %s only when it is empty', (_name, value, unset, empty) => {
    const { container } = render(
      <DateField aria-label="Due" value={value} unset={unset} onChange={() => {}} />,
    );
    const wrapper = container.querySelector('.date-field') as HTMLElement;
    expect(wrapper.hasAttribute('data-empty')).toBe(empty);
    expect(container.querySelector('.date-field-empty')?.textContent ?? null).toBe(
      empty ? 'No date' : null,
    );
    expect(
      container.querySelector('.date-field-empty')?.getAttribute('aria-hidden') ?? 'true',
    ).toBe('true');
  });

  it('hands over the typed date', () => {
    const onChange = vi.fn();
    render(<DateField aria-label="Due" value="" onChange={onChange} />);
    fireEvent.change(screen.getByLabelText('Due'), { target: { value: '2025-04-01' } });
    expect(onChange).toHaveBeenCalledWith('2025-04-01');
  });
});
