import { useTranslator } from '../texts/useTranslator';
import type { AppUpdate } from './useAppUpdate';
import { updateButtonState } from './updateButtonState';

// The title bar's update button: shown only while an update is known.
export function UpdateButton({ update, installing, underWay, problem, install }: AppUpdate) {
  const { t } = useTranslator();
  if (!update) return null;
  const state = updateButtonState(update.version, { installing, underWay, problem }, t);
  return (
    <button
      type="button"
      id="updateBtn"
      className={state.hasProblem ? 'has-problem' : undefined}
      title={state.title}
      disabled={state.disabled}
      onClick={() => void install()}
    >
      <span className="update-dot" aria-hidden="true" />
      {state.label}
    </button>
  );
}
