import { clearedSchedule } from '@quillmark/core';
import { useId, useState, type FormEvent } from 'react';
import { useTranslator } from '../texts';
import { CheckRow } from './CheckRow';
import { DateField } from './DateField';
import { TimeField } from './TimeField';
import { Dropdown } from './Dropdown';
import { ModalDialog } from './ModalDialog';
import {
  dueMoment,
  editDue,
  editReminder,
  initialScheduleForm,
  limitedInterval,
  scheduleFields,
  scheduleProblems,
  setRemindAtDue,
  type DueEdit,
  type ReminderEdit,
  type ScheduleFields,
  type ScheduleFrequency,
  type ScheduleTask,
} from './scheduleForm';
import { useSaveAction, type SaveCallback } from './useSaveAction';

export interface ScheduleDialogProps {
  task: ScheduleTask & { title: string };
  onSave: SaveCallback<ScheduleFields>;
  onClose: () => void;
  now?: () => Date;
}

const UNIT_KEYS: Record<Exclude<ScheduleFrequency, ''>, [string, string]> = {
  daily: ['schedule.unitDay', 'schedule.unitDays'],
  weekly: ['schedule.unitWeek', 'schedule.unitWeeks'],
  monthly: ['schedule.unitMonth', 'schedule.unitMonths'],
};

export function ScheduleDialog({
  task,
  onSave,
  onClose,
  now = () => new Date(),
}: ScheduleDialogProps) {
  const { t } = useTranslator();
  const ids = { due: useId(), reminder: useId(), repeat: useId(), hint: useId(), problem: useId() };
  const [form, setForm] = useState(() => initialScheduleForm(task, now()));
  const [showProblems, setShowProblems] = useState(false);
  const { busy, run } = useSaveAction(onSave);

  const moment = dueMoment(form);
  const problems = scheduleProblems(form);
  const shown = {
    due: showProblems && problems.due,
    dueTime: showProblems && problems.dueTime,
  };
  const due = (edit: DueEdit) => setForm((was) => editDue(was, edit));
  const reminder = (edit: ReminderEdit) => setForm((was) => editReminder(was, edit));

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (busy) return;
    if (problems.due || problems.dueTime) {
      setShowProblems(true);
      return;
    }
    void run(scheduleFields(form, task));
  };

  const frequencyOptions = [
    { value: '', label: t('recurrence.none') },
    { value: 'daily', label: t('recurrence.daily') },
    { value: 'weekly', label: t('recurrence.weekly') },
    { value: 'monthly', label: t('recurrence.monthly') },
  ];
  const unit =
    form.recurrence === ''
      ? ''
      : t(UNIT_KEYS[form.recurrence][limitedInterval(form.recurrenceInterval) === 1 ? 0 : 1]);

  return (
    <ModalDialog title={t('schedule.title')} onClose={onClose} size="wide">
      <form className="dialog-form schedule-form" onSubmit={submit} noValidate>
        <p className="dialog-subtitle">{task.title || t('common.task')}</p>

        <section className="schedule-section" aria-labelledby={ids.due}>
          <h3 id={ids.due}>{t('field.due')}</h3>
          <div className="schedule-row">
            <CheckRow
              label={t('field.due')}
              checked={form.dueEnabled}
              autoFocus
              onChange={(dueEnabled) => due({ dueEnabled })}
            />
            <DateField
              aria-label={t('schedule.dueDateValue')}
              aria-invalid={shown.due || undefined}
              aria-describedby={shown.due ? ids.problem : undefined}
              value={form.due}
              unset={!form.dueEnabled}
              onChange={(value) => due({ due: value })}
            />
          </div>
          <div className="schedule-row">
            <CheckRow
              label={t('field.dueTime')}
              checked={form.dueTimeEnabled}
              onChange={(dueTimeEnabled) => due({ dueTimeEnabled })}
            />
            <TimeField
              aria-label={t('schedule.dueTimeValue')}
              aria-invalid={shown.dueTime || undefined}
              aria-describedby={shown.dueTime ? ids.problem : undefined}
              value={form.dueTime}
              unset={!form.dueTimeEnabled}
              onChange={(value) => due({ dueTime: value })}
            />
          </div>
          {(shown.due || shown.dueTime) && (
            <p id={ids.problem} className="settings-field-problem" role="alert">
              {[
                shown.due ? t('schedule.invalidDue') : '',
                shown.dueTime ? t('schedule.invalidDueTime') : '',
              ]
                .filter((text) => text !== '')
                .join(' ')}
            </p>
          )}
        </section>

        <section className="schedule-section" aria-labelledby={ids.reminder}>
          <h3 id={ids.reminder}>{t('field.reminderAt')}</h3>
          <CheckRow
            label={t('schedule.remindAtDueTime')}
            checked={form.reminderFollowsDue}
            disabled={moment === ''}
            describedBy={moment === '' ? ids.hint : undefined}
            onChange={(on) => setForm((was) => setRemindAtDue(was, on))}
          />
          {moment === '' && (
            <p id={ids.hint} className="schedule-hint">
              {t('schedule.remindNeedsDue')}
            </p>
          )}
          <div className="schedule-row">
            <CheckRow
              label={t('field.reminderAt')}
              checked={form.reminderEnabled}
              onChange={(reminderEnabled) => reminder({ reminderEnabled })}
            />
            <input
              type="datetime-local"
              aria-label={t('quickAdd.reminderTime')}
              value={form.reminderAt}
              disabled={form.reminderFollowsDue}
              onChange={(event) => reminder({ reminderAt: event.target.value })}
            />
          </div>
        </section>

        <section className="schedule-section" aria-labelledby={ids.repeat}>
          <h3 id={ids.repeat}>{t('schedule.repeat')}</h3>
          <div className="schedule-row">
            <span className="schedule-row-label">{t('schedule.frequency')}</span>
            <Dropdown
              ariaLabel={t('schedule.repeatFrequency')}
              value={form.recurrence}
              options={frequencyOptions}
              onChange={(value) =>
                setForm((was) => ({ ...was, recurrence: value as ScheduleFrequency }))
              }
            />
          </div>
          <div className="schedule-row">
            <span className="schedule-row-label">{t('schedule.every')}</span>
            <input
              type="number"
              className="schedule-interval-input"
              min={1}
              max={99}
              step={1}
              aria-label={t('schedule.repeatInterval')}
              disabled={form.recurrence === ''}
              value={form.recurrenceInterval}
              onChange={(event) =>
                setForm((was) => ({ ...was, recurrenceInterval: event.target.value }))
              }
              onBlur={() =>
                setForm((was) => ({
                  ...was,
                  recurrenceInterval: String(limitedInterval(was.recurrenceInterval)),
                }))
              }
            />
            <span className="schedule-interval-unit">{unit}</span>
          </div>
        </section>

        <div className="dialog-actions schedule-actions">
          <button
            type="button"
            disabled={busy}
            onClick={() => void run({ ...clearedSchedule } as ScheduleFields)}
          >
            {t('schedule.clear')}
          </button>
          <span className="spacer" aria-hidden="true" />
          <button type="button" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="submit" className="primary-button">
            {t('common.save')}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
