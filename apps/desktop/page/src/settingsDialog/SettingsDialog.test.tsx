import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { renderSettings } from './settingsDialogFixture';

afterEach(cleanup);

const tabNames = () => screen.getAllByRole('tab').map((tab) => tab.textContent);
const selectedTab = () =>
  screen.getAllByRole('tab').find((tab) => tab.getAttribute('aria-selected') === 'true');

describe('SettingsDialog tabs', () => {
  it('lists its tabs in order and opens General for an unknown tab id', () => {
    renderSettings({ initialTab: 'nonsense' });
    expect(screen.getByRole('dialog', { name: 'Settings' })).toBeTruthy();
    expect(tabNames()).toEqual(['General', 'Appearance', 'Matrices', 'Task folder', 'About']);
    expect(selectedTab()?.textContent).toBe('General');
    expect(screen.getByRole('tabpanel').getAttribute('aria-labelledby')).toBe(selectedTab()?.id);
  });

  it('opens on the requested tab and keeps only the current tab in the tab order', () => {
    renderSettings({ initialTab: 'folder' });
    expect(selectedTab()?.textContent).toBe('Task folder');
    const order = screen.getAllByRole('tab').map((tab) => tab.tabIndex);
    expect(order).toEqual([-1, -1, -1, 0, -1]);
  });

  it.each([
    ['ArrowUp', 'General', 'About'],
    ['ArrowLeft', 'General', 'About'],
    ['ArrowDown', 'About', 'General'],
    ['ArrowRight', 'Appearance', 'Matrices'],
    ['End', 'General', 'About'],
    ['Home', 'About', 'General'],
  ])('%s on %s selects %s and focuses it', (key, from, to) => {
    const ids: Record<string, string> = {
      General: 'general',
      Appearance: 'appearance',
      About: 'about',
    };
    renderSettings({ initialTab: ids[from] });
    fireEvent.keyDown(screen.getByRole('tab', { name: from }), { key });
    expect(selectedTab()?.textContent).toBe(to);
    expect(document.activeElement).toBe(screen.getByRole('tab', { name: to }));
  });

  it('selects a tab on click', () => {
    renderSettings();
    fireEvent.click(screen.getByRole('tab', { name: 'Appearance' }));
    expect(screen.getByRole('button', { name: 'Theme' })).toBeTruthy();
  });
});
