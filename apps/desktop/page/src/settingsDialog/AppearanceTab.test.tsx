import { cleanup, fireEvent, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { normalizeAppSettings } from '../settings/appSettings';
import { renderSettings } from './settingsDialogFixture';

afterEach(cleanup);

const renderAppearance = (stored: Record<string, unknown> = {}) =>
  renderSettings({ initialTab: 'appearance', settings: normalizeAppSettings(stored) });

describe('Appearance tab', () => {
  it('offers the themes in order and stores the chosen one', () => {
    const { props } = renderAppearance();
    fireEvent.click(screen.getByRole('button', { name: 'Theme' }));
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
      'System',
      'Light',
      'Dark',
      'High contrast',
    ]);
    fireEvent.click(screen.getByRole('option', { name: 'High contrast' }));
    expect(props.onSettingsChange).toHaveBeenCalledWith({ theme: 'high_contrast' });
  });

  it('offers the text sizes and stores the chosen one', () => {
    const { props } = renderAppearance({ textSize: 'large' });
    const trigger = screen.getByRole('button', { name: 'Text size' });
    expect(trigger.textContent).toContain('Large');
    fireEvent.click(trigger);
    expect(screen.getAllByRole('option').map((option) => option.textContent)).toEqual([
      'Default',
      'Large',
      'Larger',
      'Largest',
    ]);
    fireEvent.click(screen.getByRole('option', { name: 'Largest' }));
    expect(props.onSettingsChange).toHaveBeenCalledWith({ textSize: 'largest' });
  });

  it('shows 97 % by default', () => {
    renderAppearance();
    expect(screen.getByText('97%')).toBeTruthy();
    expect((screen.getByRole('slider', { name: 'Window opacity' }) as HTMLInputElement).value).toBe(
      '97',
    );
  });

  it('at 70 % disables minus, and plus stores 0.71', () => {
    const { props } = renderAppearance({ matrixOpacity: 0.7 });
    expect(screen.getByText('70%')).toBeTruthy();
    const minus = screen.getByRole('button', { name: 'Decrease window opacity' });
    expect((minus as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Increase window opacity' }));
    expect(props.onSettingsChange).toHaveBeenCalledWith({ matrixOpacity: 0.71 });
  });

  it('at 100 % disables plus, and minus stores 0.99', () => {
    const { props } = renderAppearance({ matrixOpacity: 1 });
    const plus = screen.getByRole('button', { name: 'Increase window opacity' });
    expect((plus as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'Decrease window opacity' }));
    expect(props.onSettingsChange).toHaveBeenCalledWith({ matrixOpacity: 0.99 });
  });

  it('stores the slider value as a fraction', () => {
    const { props } = renderAppearance();
    fireEvent.change(screen.getByRole('slider', { name: 'Window opacity' }), {
      target: { value: '83' },
    });
    expect(props.onSettingsChange).toHaveBeenCalledWith({ matrixOpacity: 0.83 });
  });
});
