import { invoke, isDesktopApp } from '../bridge/bridge';
import { translate, type TranslateFn } from '../texts';

/** Shows a system notification for a reminder; true when the back end showed it. */
export async function sendReminderNotification(
  title: string,
  t: TranslateFn = translate,
): Promise<boolean> {
  if (!isDesktopApp()) return false;
  try {
    const answer = await invoke('app_show_notification', {
      title: t('reminder.notificationTitle'),
      body: title || t('reminder.fallbackTitle'),
    });
    return Boolean(answer);
  } catch {
    return false;
  }
}
