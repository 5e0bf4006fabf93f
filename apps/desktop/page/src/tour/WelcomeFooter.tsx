import { useTranslator } from '../texts/useTranslator';
import type { ExampleProgress } from './exampleProgress';
import { TourChevron } from './TourChevron';
import type { TourChoice } from './tourChoice';

export type TourStep = 'matrix' | 'example' | 'ai';

export interface WelcomeFooterProps {
  step: TourStep;
  firstRun: boolean;
  folderOpen: boolean;
  folderBusy: boolean;
  progress: ExampleProgress;
  choice: TourChoice;
  onBack: () => void;
  onSkip: () => void;
  onNext: () => void;
  onSkipExample: () => void;
  onAddExample: () => void;
  onFinish: () => void;
}

const finishLabels: Readonly<Record<TourChoice, string>> = {
  pro: 'account.setUpPro',
  cloud: 'welcome.addKey',
  local: 'welcome.setUpLocal',
  none: 'welcome.start',
};

const navBack = 'onboarding-nav-button onboarding-nav-back';
const navNext = 'onboarding-nav-button onboarding-nav-next';

export function WelcomeFooter(props: WelcomeFooterProps) {
  const { t } = useTranslator();
  const { step, progress } = props;
  const saving = progress.phase === 'saving';

  let left = null;
  if (step !== 'matrix') {
    left = (
      <button type="button" className={navBack} disabled={saving} onClick={props.onBack}>
        <TourChevron direction="left" />
        {t('welcome.back')}
      </button>
    );
  } else if (props.firstRun) {
    left = (
      <button
        type="button"
        className="welcome-skip-button"
        disabled={props.folderBusy}
        onClick={props.onSkip}
      >
        {t('welcome.skip')}
      </button>
    );
  }

  const next = (disabled: boolean) => (
    <button type="button" className={navNext} disabled={disabled} onClick={props.onNext}>
      {t('welcome.next')}
      <TourChevron direction="right" />
    </button>
  );

  let right;
  if (step === 'matrix') {
    right = next(props.folderBusy || !props.folderOpen);
  } else if (step === 'example' && progress.phase !== 'added') {
    right = (
      <>
        <button type="button" className={navBack} disabled={saving} onClick={props.onSkipExample}>
          {t('welcome.skipExample')}
        </button>
        <button type="button" className={navNext} disabled={saving} onClick={props.onAddExample}>
          {t('welcome.addExample', { count: 4 })}
        </button>
      </>
    );
  } else if (step === 'example') {
    right = next(false);
  } else {
    right = (
      <button type="button" className={navNext} onClick={props.onFinish}>
        {t(finishLabels[props.choice])}
      </button>
    );
  }

  return (
    <div className="welcome-footer">
      {left ?? <span />}
      <div className="welcome-footer-actions">{right}</div>
    </div>
  );
}
