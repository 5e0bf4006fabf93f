import { useTranslator } from '../texts/useTranslator';
import type { ExampleProgress } from './exampleProgress';

// What the example tasks are, or how many were added.
export function WelcomeExampleNote({ progress }: { progress: ExampleProgress }) {
  const { t } = useTranslator();
  return (
    <p className="welcome-note">
      {progress.phase === 'added'
        ? t('welcome.exampleAdded', { count: progress.added })
        : t('welcome.exampleNotice')}
    </p>
  );
}
