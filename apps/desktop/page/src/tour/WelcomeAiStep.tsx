import { useTranslator } from '../texts/useTranslator';
import { onChoiceGroupKeyDown } from './choiceGroupKeys';
import type { ExampleProgress } from './exampleProgress';
import type { TourChoice } from './tourChoice';
import { WelcomeChoiceCard } from './WelcomeChoiceCard';
import { WelcomeExampleNote } from './WelcomeExampleNote';

const cards: readonly { choice: TourChoice; titleKey: string; bodyKey: string; hintKey: string }[] =
  [
    { choice: 'pro', titleKey: 'welcome.proTitle', bodyKey: 'welcome.proBody', hintKey: '' },
    {
      choice: 'cloud',
      titleKey: 'welcome.cloudTitle',
      bodyKey: 'welcome.cloudBody',
      hintKey: 'welcome.cloudHint',
    },
    {
      choice: 'local',
      titleKey: 'welcome.localAiTitle',
      bodyKey: 'welcome.localAiBody',
      hintKey: 'welcome.localAiHint',
    },
    {
      choice: 'none',
      titleKey: 'update.notNow',
      bodyKey: 'welcome.noneBody',
      hintKey: 'welcome.noneHint',
    },
  ];

export interface WelcomeAiStepProps {
  choice: TourChoice;
  progress: ExampleProgress;
  proAvailable: boolean;
  onChoose: (choice: TourChoice) => void;
}

// The last step: how tasks get sorted.
export function WelcomeAiStep({ choice, progress, proAvailable, onChoose }: WelcomeAiStepProps) {
  const { t } = useTranslator();
  const offered = proAvailable ? cards : cards.filter((card) => card.choice !== 'pro');
  return (
    <>
      <header className="welcome-hero">
        <h3>{t('welcome.aiStepTitle')}</h3>
        <p>{t('welcome.aiStepBody')}</p>
      </header>
      {progress.phase === 'added' ? <WelcomeExampleNote progress={progress} /> : null}
      <div
        className="welcome-choice-grid"
        role="radiogroup"
        aria-label={t('welcome.aiChoiceLabel')}
        onKeyDown={onChoiceGroupKeyDown}
      >
        {offered.map((card) => (
          <WelcomeChoiceCard
            key={card.choice}
            title={t(card.titleKey)}
            body={t(card.bodyKey)}
            hint={card.hintKey ? t(card.hintKey) : ''}
            selected={card.choice === choice}
            onSelect={() => onChoose(card.choice)}
          />
        ))}
      </div>
    </>
  );
}
