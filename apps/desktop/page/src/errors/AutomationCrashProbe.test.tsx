import { act, cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { AutomationCrashProbe, automationCrashEvent } from './AutomationCrashProbe';
import { InterfaceErrorBoundary } from './InterfaceErrorBoundary';

function crash(detail: string) {
  act(() => {
    window.dispatchEvent(new CustomEvent(automationCrashEvent, { detail }));
  });
}

function page() {
  return render(
    <InterfaceErrorBoundary>
      <p>board</p>
      <AutomationCrashProbe />
    </InterfaceErrorBoundary>,
  );
}

describe('AutomationCrashProbe', () => {
  afterEach(() => {
    cleanup();
    vi.restoreAllMocks();
    delete (navigator as unknown as Record<string, unknown>).webdriver;
  });

  it('does nothing without WebDriver', () => {
    page();
    crash('boom');
    expect(screen.getByText('board')).toBeTruthy();
  });

  it('makes the interface fail under WebDriver', () => {
    Object.defineProperty(navigator, 'webdriver', { value: true, configurable: true });
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    page();
    crash('requested crash');
    expect(screen.queryByText('board')).toBeNull();
    expect(screen.getByText('requested crash')).toBeTruthy();
  });
});
