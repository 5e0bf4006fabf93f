import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { providerById, type ProviderKeyEntry } from '../aiProviders';
import { AiSidebar, type AiSidebarProps } from './AiSidebar';

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

function renderSidebar(overrides: Partial<AiSidebarProps> & { id?: string } = {}) {
  const { id = 'gemini', ...rest } = overrides;
  const props: AiSidebarProps = {
    open: true,
    value: '',
    status: '',
    busy: false,
    provider: providerById(id)!,
    providerState: { id, label: id, hasKey: true, masked: '' },
    proConfigured: true,
    showIntro: false,
    reviewFirst: true,
    onChange: vi.fn(),
    onClassify: vi.fn(),
    onCancel: vi.fn(),
    onClose: vi.fn(),
    onSettings: vi.fn(),
    onIntroDone: vi.fn(),
    ...rest,
  };
  const view = render(<AiSidebar {...props} />);
  return {
    ...view,
    props,
    rerender: (next: Partial<AiSidebarProps>) => view.rerender(<AiSidebar {...props} {...next} />),
  };
}

const sortButton = () =>
  screen.queryByRole('button', { name: /^Classify/ }) as HTMLButtonElement | null;

describe('AiSidebar', () => {
  it('is an empty hidden panel while closed', () => {
    const { container } = renderSidebar({ open: false });
    const panel = container.querySelector('aside')!;
    expect(panel.getAttribute('aria-hidden')).toBe('true');
    expect(panel.childElementCount).toBe(0);
  });

  it('shows the mode and sorts only a capture that is not blank', () => {
    const { props, rerender } = renderSidebar({ value: '  \n ' });
    expect(screen.getByRole('complementary', { name: 'AI Classifier sidebar' })).toBeTruthy();
    expect(screen.getByText('BYO Key')).toBeTruthy();
    expect(screen.getByText('Gemini mode')).toBeTruthy();
    expect(screen.getByText('Cloud classification enabled')).toBeTruthy();
    expect(sortButton()!.disabled).toBe(true);
    rerender({ value: 'Pay rent' });
    fireEvent.click(sortButton()!);
    expect(props.onClassify).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByRole('button', { name: 'AI settings' }));
    expect(props.onSettings).toHaveBeenCalledTimes(1);
  });

  it('tells a key in a locked keyring and still offers sorting, which unlocks it', () => {
    const state: ProviderKeyEntry = {
      id: 'gemini',
      label: 'Gemini',
      hasKey: true,
      masked: '',
      locked: true,
    };
    renderSidebar({ providerState: state, value: 'Pay rent' });
    expect(screen.getByText('Gemini mode')).toBeTruthy();
    expect(
      screen.getByText('Your keyring is locked. It asks for its password when you sort.'),
    ).toBeTruthy();
    expect(sortButton()!.disabled).toBe(false);
  });

  it('offers the setup card instead of sorting when no key is saved', () => {
    const state: ProviderKeyEntry = { id: 'openai', label: 'OpenAI', hasKey: false, masked: '' };
    const { props } = renderSidebar({ id: 'openai', providerState: state, value: 'x' });
    expect(sortButton()).toBeNull();
    const card = screen.getByRole('region', { name: 'AI setup options' });
    expect(card.querySelector('h3')!.textContent).toBe('No OpenAI key is saved yet');
    expect(screen.getByText('No OpenAI key saved')).toBeTruthy();
    expect(card.textContent).toContain('Three ways to turn one on:');
    expect(card.textContent).toContain('Quillmark Pro. Nothing to install and no key to manage.');
    fireEvent.click(screen.getByRole('button', { name: 'Set up AI' }));
    expect(props.onSettings).toHaveBeenCalledTimes(1);
  });

  it('tells that Pro is not available and lists the two other ways', () => {
    renderSidebar({
      id: 'pro',
      providerState: { id: 'pro', label: '', hasKey: false, masked: '' },
      proConfigured: false,
    });
    expect(screen.getByText('Pro is not available')).toBeTruthy();
    const card = screen.getByRole('region', { name: 'AI setup options' });
    expect(card.querySelector('h3')!.textContent).toBe('Set up AI another way');
    expect(card.querySelectorAll('li')).toHaveLength(2);
    expect(card.textContent).not.toContain('Quillmark Pro.');
  });

  it('offers the example only while the capture is blank', () => {
    const { props, rerender } = renderSidebar({ showIntro: true });
    expect(screen.getByText('You check each one before it is added.')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Try an example' }));
    expect(props.onChange).toHaveBeenCalledWith(expect.stringMatching(/^Send the Q3 numbers/));
    rerender({ value: 'x' });
    expect(screen.queryByRole('button', { name: 'Try an example' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Got it' }));
    expect(props.onIntroDone).toHaveBeenCalledTimes(1);
  });

  it('counts seconds while busy and shows the slow-start line after 20 s for Local AI', () => {
    vi.useFakeTimers();
    const { props, rerender } = renderSidebar({
      id: 'local',
      providerState: undefined,
      value: 'x',
      busy: true,
    });
    expect(screen.getByText('Local AI mode')).toBeTruthy();
    expect(sortButton()!.textContent).toBe('Classifying... 0s');
    act(() => vi.advanceTimersByTime(19_000));
    expect(screen.queryByText(/Still working/)).toBeNull();
    act(() => vi.advanceTimersByTime(1_000));
    expect(sortButton()!.textContent).toBe('Classifying... 20s');
    expect(screen.getByText(/The first request after launch loads the model/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel classification' }));
    expect(props.onCancel).toHaveBeenCalledTimes(1);
    rerender({ busy: false });
    expect(screen.queryByText(/Still working/)).toBeNull();
    expect(sortButton()!.textContent).toBe('Classify tasks');
  });
});
