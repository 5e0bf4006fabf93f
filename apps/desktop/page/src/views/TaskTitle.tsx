import { isRecurrenceRule, recurrenceLabel, type Quadrant, type Task } from '@quillmark/core';
import { RepeatIcon } from '../icons/RepeatIcon';
import { useTranslator } from '../texts';
import type { RepeatIndicator } from './boardTypes';
import { QuadrantGlyph } from './QuadrantGlyph';
import { quadrantMeta } from './quadrantMeta';

export interface TaskTitleProps {
  task: Task;
  quadrant: Quadrant;
  quadrantTag: boolean;
  repeatIndicator: RepeatIndicator;
  onTagClick?: (tag: string) => void;
}

// The title with its quadrant tag, priority, tags and repeat cadence.
export function TaskTitle({
  task,
  quadrant,
  quadrantTag,
  repeatIndicator,
  onTagClick,
}: TaskTitleProps) {
  const { t } = useTranslator();
  const cadence =
    repeatIndicator && isRecurrenceRule(task.recurrence) ? recurrenceLabel(task.recurrence) : '';
  return (
    <span className="task-title">
      {task.title}
      {quadrantTag && (
        <span className="task-quadrant-tag">
          <QuadrantGlyph lit={quadrant} />
          {t(quadrantMeta[quadrant].actionKey)}
        </span>
      )}
      {task.priority === 'high' && <span className="task-priority-tag">{t('priority.high')}</span>}
      {(task.tags ?? []).map((tag) =>
        onTagClick ? (
          <button
            key={tag}
            type="button"
            className="task-tag"
            aria-label={t('task.showTagged', { tag })}
            onClick={(event) => {
              event.stopPropagation();
              onTagClick(tag);
            }}
          >
            #{tag}
          </button>
        ) : (
          <span key={tag} className="task-tag">
            #{tag}
          </span>
        ),
      )}
      {cadence !== '' &&
        (repeatIndicator === 'label' ? (
          <span className="task-repeat-pill" title={cadence}>
            {cadence}
          </span>
        ) : (
          <span className="task-repeat-glyph" role="img" aria-label={cadence} title={cadence}>
            <RepeatIcon size={11} />
          </span>
        ))}
    </span>
  );
}
