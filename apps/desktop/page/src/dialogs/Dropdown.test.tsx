import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { Dropdown } from './Dropdown';
import { menuPlacement } from './dropdownPlacement';
import { ModalDialog } from './ModalDialog';

afterEach(cleanup);

const OPTIONS = [
  { value: '', label: 'None' },
  { value: 'a', label: 'Alpha' },
  { value: 'b', label: 'Beta' },
  { value: 'c', label: 'Gamma' },
];

function Controlled({ start = 'a', onChange = vi.fn() }) {
  const [value, setValue] = useState(start);
  return (
    <Dropdown
      ariaLabel="Pick"
      value={value}
      options={OPTIONS}
      onChange={(next) => {
        onChange(next);
        setValue(next);
      }}
    />
  );
}

const trigger = () => screen.getByRole('button', { name: 'Pick' });
const option = (name: string) => screen.getByRole('option', { name });

describe('Dropdown', () => {
  it('shows the current option, or the first when none matches', () => {
    render(<Controlled start="zzz" />);
    expect(trigger().textContent).toBe('None');
    expect(trigger().getAttribute('aria-haspopup')).toBe('listbox');
    expect(trigger().getAttribute('aria-expanded')).toBe('false');
  });

  it('toggles on click without moving focus and marks the current option', () => {
    render(<Controlled />);
    fireEvent.click(trigger());
    const list = screen.getByRole('listbox', { name: 'Pick' });
    expect(trigger().getAttribute('aria-controls')).toBe(list.id);
    expect(option('Alpha').getAttribute('aria-selected')).toBe('true');
    expect(option('Alpha').classList.contains('is-selected')).toBe(true);
    expect(option('Beta').getAttribute('aria-selected')).toBe('false');
    fireEvent.click(trigger());
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it.each([
    ['ArrowDown', 'Beta'],
    ['ArrowUp', 'None'],
    ['Enter', 'Alpha'],
    [' ', 'Alpha'],
  ])('opens from the trigger with %j focusing %s', async (key, name) => {
    render(<Controlled />);
    fireEvent.keyDown(trigger(), { key });
    await waitFor(() => expect(document.activeElement).toBe(option(name)));
  });

  it('moves between options with clamping and chooses with Enter', async () => {
    const onChange = vi.fn();
    render(<Controlled start="c" onChange={onChange} />);
    fireEvent.keyDown(trigger(), { key: 'ArrowDown' });
    await waitFor(() => expect(document.activeElement).toBe(option('Gamma')));
    fireEvent.keyDown(option('Gamma'), { key: 'Home' });
    await waitFor(() => expect(document.activeElement).toBe(option('None')));
    fireEvent.keyDown(option('None'), { key: 'ArrowUp' });
    await waitFor(() => expect(document.activeElement).toBe(option('None')));
    fireEvent.keyDown(option('None'), { key: 'ArrowDown' });
    await waitFor(() => expect(document.activeElement).toBe(option('Alpha')));
    fireEvent.keyDown(option('Alpha'), { key: 'Enter' });
    expect(onChange).toHaveBeenCalledWith('a');
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(document.activeElement).toBe(trigger());
    expect(trigger().textContent).toBe('Alpha');
  });

  it('closes on a press outside', () => {
    render(
      <>
        <Controlled />
        <p>elsewhere</p>
      </>,
    );
    fireEvent.click(trigger());
    fireEvent.pointerDown(option('Beta'));
    expect(screen.getByRole('listbox')).toBeTruthy();
    fireEvent.pointerDown(screen.getByText('elsewhere'));
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('takes Escape for itself inside a dialog, which stays open', async () => {
    const onClose = vi.fn();
    render(
      <ModalDialog title="Host" onClose={onClose}>
        <Controlled />
      </ModalDialog>,
    );
    fireEvent.keyDown(trigger(), { key: 'ArrowDown' });
    await waitFor(() => expect(document.activeElement).toBe(option('Beta')));
    fireEvent.keyDown(option('Beta'), { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(document.activeElement).toBe(trigger());
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(trigger(), { key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('is inert when disabled', () => {
    render(<Dropdown ariaLabel="Pick" value="" options={OPTIONS} onChange={vi.fn()} disabled />);
    expect((trigger() as HTMLButtonElement).disabled).toBe(true);
  });
});

describe('menuPlacement', () => {
  const band = { top: 0, bottom: 600 };
  it.each([
    ['fits below', { top: 100, bottom: 130 }, 200, { above: false, maxHeight: null }],
    ['more room above, fits', { top: 500, bottom: 530 }, 200, { above: true, maxHeight: null }],
    ['more room above, too tall', { top: 300, bottom: 330 }, 400, { above: true, maxHeight: 296 }],
    ['more room below, too tall', { top: 200, bottom: 230 }, 500, { above: false, maxHeight: 366 }],
    ['tiny room keeps 64px', { top: 20, bottom: 570 }, 100, { above: false, maxHeight: 64 }],
  ])('%s', (_name, trigger, height, expected) => {
    expect(menuPlacement(trigger, band, height)).toEqual(expected);
  });
});
