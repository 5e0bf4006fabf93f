import { useTranslator } from '../texts';
import type { ReminderToast } from './reminderToast';
import { snoozeOptions, type SnoozeOptionId } from './snoozeOptions';

export interface ReminderToastNoticeProps {
  toast: ReminderToast;
  onOpen: (taskId: string) => void;
  onSnooze: (optionId: SnoozeOptionId) => void;
  onDismiss: () => void;
}

/** The in-page reminder toast; a toast about one task carries its actions. */
export function ReminderToastNotice({
  toast,
  onOpen,
  onSnooze,
  onDismiss,
}: ReminderToastNoticeProps) {
  const { t } = useTranslator();
  return (
    <div className="reminder-toast" role="status" aria-live="polite">
      <strong>{t('field.reminderAt')}</strong>
      <span>{toast.title}</span>
      <small>{t(toast.nativeShown ? 'reminder.sentSystem' : 'reminder.sentInApp')}</small>
      {toast.taskId !== '' && (
        <div className="reminder-toast-actions">
          <button type="button" onClick={() => onOpen(toast.taskId)}>
            {t('common.open')}
          </button>
          {snoozeOptions.map((option) => (
            <button key={option.id} type="button" onClick={() => onSnooze(option.id)}>
              {t(option.labelKey)}
            </button>
          ))}
          <button type="button" onClick={onDismiss}>
            {t('common.dismiss')}
          </button>
        </div>
      )}
    </div>
  );
}
