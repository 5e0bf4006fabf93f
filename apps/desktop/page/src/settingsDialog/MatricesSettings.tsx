import { matrixDisplayName, type MatrixProfile } from '@quillmark/core';
import { useState } from 'react';
import { useTranslator } from '../texts/useTranslator';
import { MatrixDeleteForm } from './MatrixDeleteForm';
import { MatrixRenameForm } from './MatrixRenameForm';
import { SettingsGroup } from '../dialogs/SettingsGroup';

export interface MatricesSettingsProps {
  matrixProfiles: readonly MatrixProfile[];
  matrixTaskCounts: Readonly<Record<string, number>>;
  onRenameMatrix: (id: string, name: string) => void;
  onDeleteMatrix: (id: string, moveToId: string) => boolean | Promise<boolean>;
}

type Editing = { kind: 'rename' | 'delete'; id: string } | null;

// The matrix spaces with their task counts, each renamed or deleted in place.
export function MatricesSettings({
  matrixProfiles,
  matrixTaskCounts,
  onRenameMatrix,
  onDeleteMatrix,
}: MatricesSettingsProps) {
  const { t } = useTranslator();
  const [editing, setEditing] = useState<Editing>(null);
  const [problem, setProblem] = useState('');
  const displayName = (profile: MatrixProfile) =>
    matrixDisplayName(profile, t('matrix.defaultName'));

  const start = (kind: 'rename' | 'delete', id: string) => {
    setProblem('');
    setEditing({ kind, id });
  };
  const stop = () => setEditing(null);

  return (
    <SettingsGroup>
      <ul className="settings-matrix-list" aria-label={t('matrixSettings.title')}>
        {matrixProfiles.map((profile) => {
          const name = displayName(profile);
          const count = matrixTaskCounts[profile.id] ?? 0;
          const others = matrixProfiles
            .filter((other) => other.id !== profile.id)
            .map((other) => ({ value: other.id, label: displayName(other) }));
          if (editing?.id === profile.id && editing.kind === 'rename') {
            return (
              <li key={profile.id}>
                <MatrixRenameForm
                  name={name}
                  onCancel={stop}
                  onProblem={setProblem}
                  onRename={(newName) => {
                    onRenameMatrix(profile.id, newName);
                    stop();
                  }}
                />
              </li>
            );
          }
          if (editing?.id === profile.id && editing.kind === 'delete') {
            return (
              <li key={profile.id}>
                <MatrixDeleteForm
                  name={name}
                  count={count}
                  targets={others}
                  onCancel={stop}
                  onDelete={async (target) => {
                    let answer: boolean;
                    try {
                      answer = await onDeleteMatrix(profile.id, target);
                    } catch {
                      answer = false;
                    }
                    if (answer === false) {
                      setProblem(t('matrixSettings.deleteFailed'));
                      return false;
                    }
                    stop();
                    return true;
                  }}
                />
              </li>
            );
          }
          return (
            <li key={profile.id}>
              <div className="settings-matrix-row">
                <span className="settings-matrix-name">{name}</span>
                <span className="settings-matrix-count">{t('matrix.taskCount', { count })}</span>
                <button
                  type="button"
                  aria-label={t('matrixSettings.renameAria', { name })}
                  onClick={() => start('rename', profile.id)}
                >
                  {t('matrixSettings.rename')}
                </button>
                {profile.id !== 'general' ? (
                  <button
                    type="button"
                    aria-label={t('matrixSettings.deleteLabel', { name })}
                    onClick={() => start('delete', profile.id)}
                  >
                    {t('common.delete')}
                  </button>
                ) : null}
              </div>
            </li>
          );
        })}
      </ul>
      {problem ? (
        <p className="settings-field-problem" role="alert">
          {problem}
        </p>
      ) : null}
    </SettingsGroup>
  );
}
