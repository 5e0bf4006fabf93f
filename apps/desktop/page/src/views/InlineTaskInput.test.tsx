import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { InlineTaskInput } from './InlineTaskInput';

afterEach(cleanup);

function setup(onAdd: (q: number, title: string) => boolean | Promise<boolean> = async () => true) {
  const add = vi.fn(onAdd);
  const onCancel = vi.fn();
  render(<InlineTaskInput quadrant={3} onAdd={add} onCancel={onCancel} />);
  const input = screen.getByRole('textbox', { name: 'New task title' }) as HTMLInputElement;
  return { input, add, onCancel };
}

describe('InlineTaskInput', () => {
  it('is focused and adds the trimmed title once', async () => {
    const { input, add } = setup();
    expect(document.activeElement).toBe(input);
    expect(input.placeholder).toBe('What needs to be done?');
    fireEvent.change(input, { target: { value: '  Call Ana  ' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    fireEvent.blur(input);
    await act(async () => {});
    expect(add).toHaveBeenCalledTimes(1);
    expect(add).toHaveBeenCalledWith(3, 'Call Ana');
  });

  it('keeps the field and its text after a failed add, for another try', async () => {
    const { input, add } = setup(async () => false);
    fireEvent.change(input, { target: { value: 'Retry me' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    await act(async () => {});
    expect(input.value).toBe('Retry me');
    fireEvent.keyDown(input, { key: 'Enter' });
    await act(async () => {});
    expect(add).toHaveBeenCalledTimes(2);
  });

  it('cancels when empty, on Escape and when leaving an empty field', () => {
    const empty = setup();
    fireEvent.change(empty.input, { target: { value: '   ' } });
    fireEvent.keyDown(empty.input, { key: 'Enter' });
    fireEvent.blur(empty.input);
    expect(empty.onCancel).toHaveBeenCalledTimes(1);
    expect(empty.add).not.toHaveBeenCalled();
    cleanup();
    const escaped = setup();
    fireEvent.change(escaped.input, { target: { value: 'never mind' } });
    fireEvent.keyDown(escaped.input, { key: 'Escape' });
    expect(escaped.onCancel).toHaveBeenCalledTimes(1);
    expect(escaped.add).not.toHaveBeenCalled();
  });
});
