import type { Quadrant } from '@quillmark/core';
import { useState, type FormEvent } from 'react';
import { useTranslator } from '../texts';
import { QuadrantGlyph } from '../views/QuadrantGlyph';
import { QUADRANTS, quadrantMeta, quadrantStyle } from '../views/quadrantMeta';
import { CheckRow } from './CheckRow';
import { isoFromLocalInput, localDateTimeText } from './dateTimeFields';
import { LabelledField } from './LabelledField';
import { ModalDialog } from './ModalDialog';
import { useSaveAction, type SaveCallback } from './useSaveAction';

export interface QuickAddFields {
  title: string;
  quadrant: Quadrant;
  reminderEnabled: boolean;
  reminderAt: string;
  source: 'manual';
}

export interface QuickAddDialogProps {
  onSave: SaveCallback<QuickAddFields>;
  onClose: () => void;
  /** The clock; the proposed reminder is 30 minutes after opening. */
  now?: () => Date;
}

const REMINDER_LEAD_MS = 30 * 60 * 1000;

export function QuickAddDialog({ onSave, onClose, now = () => new Date() }: QuickAddDialogProps) {
  const { t } = useTranslator();
  const [title, setTitle] = useState('');
  const [quadrant, setQuadrant] = useState<Quadrant>(1);
  const [reminderEnabled, setReminderEnabled] = useState(false);
  const [reminderText, setReminderText] = useState(() =>
    localDateTimeText(new Date(now().getTime() + REMINDER_LEAD_MS)),
  );
  const { run } = useSaveAction(onSave);
  const trimmed = title.trim();

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (trimmed === '') return;
    void run({
      title: trimmed,
      quadrant,
      reminderEnabled,
      reminderAt: reminderEnabled ? isoFromLocalInput(reminderText) : '',
      source: 'manual',
    });
  };

  return (
    <ModalDialog title={t('quickAdd.title')} onClose={onClose}>
      <form className="dialog-form quick-capture-form" onSubmit={submit}>
        <LabelledField label={t('common.task')}>
          <input
            type="text"
            value={title}
            placeholder={t('quickAdd.placeholder')}
            data-autofocus="true"
            onChange={(event) => setTitle(event.target.value)}
          />
        </LabelledField>
        <fieldset className="quick-quadrants">
          <legend>{t('common.quadrant')}</legend>
          {QUADRANTS.map((q) => {
            const action = quadrantMeta[q].action;
            const active = q === quadrant;
            return (
              <button
                key={q}
                type="button"
                className={active ? 'is-active' : undefined}
                aria-pressed={active}
                aria-label={`${t('common.quadrantShort', { quadrant: q })} ${action}`}
                style={quadrantStyle(q)}
                onClick={() => setQuadrant(q)}
              >
                <QuadrantGlyph lit={q} size={14} />
                <span>{action}</span>
              </button>
            );
          })}
        </fieldset>
        <CheckRow
          label={t('quickAdd.addReminder')}
          checked={reminderEnabled}
          onChange={setReminderEnabled}
        />
        <LabelledField label={t('quickAdd.reminderTime')}>
          <input
            type="datetime-local"
            value={reminderText}
            disabled={!reminderEnabled}
            onChange={(event) => setReminderText(event.target.value)}
          />
        </LabelledField>
        <div className="dialog-actions">
          <button type="button" onClick={onClose}>
            {t('common.cancel')}
          </button>
          <button type="submit" className="primary-button" disabled={trimmed === ''}>
            {t('common.addTask')}
          </button>
        </div>
      </form>
    </ModalDialog>
  );
}
