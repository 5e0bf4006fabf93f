import { useId } from 'react';
import { useTranslator } from '../texts';
import { touchOnLeave } from './touchOnLeave';

export interface PasswordFieldProps {
  label: string;
  value: string;
  placeholder: string;
  newPassword: boolean;
  shown: boolean;
  // The problem once the field was touched, else the rule (or nothing).
  problem: string;
  hint: string;
  onChange: (value: string) => void;
  onBlur: () => void;
  onToggle: () => void;
}

// A password with its show/hide button and, under it, its problem or its rule.
export function PasswordField(props: PasswordFieldProps) {
  const { t } = useTranslator();
  const id = useId();
  const noteId = `${id}-note`;
  const note = props.problem || props.hint;
  return (
    <div className="field account-field">
      <label htmlFor={id}>{props.label}</label>
      <div className="account-password">
        <input
          id={id}
          type={props.shown ? 'text' : 'password'}
          value={props.value}
          placeholder={props.placeholder}
          autoComplete={props.newPassword ? 'new-password' : 'current-password'}
          spellCheck={false}
          aria-invalid={props.problem !== ''}
          aria-describedby={note ? noteId : undefined}
          onChange={(event) => props.onChange(event.target.value)}
          onBlur={touchOnLeave(props.onBlur)}
        />
        <button
          type="button"
          aria-label={t(props.shown ? 'accountDialog.hidePassword' : 'accountDialog.showPassword')}
          aria-pressed={props.shown}
          onClick={props.onToggle}
        >
          {t(props.shown ? 'accountDialog.hide' : 'accountDialog.show')}
        </button>
      </div>
      {note ? (
        <p id={noteId} className={props.problem ? 'account-problem' : 'account-hint'}>
          {note}
        </p>
      ) : null}
    </div>
  );
}
