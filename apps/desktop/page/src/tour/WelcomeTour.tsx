import { useEffect, useRef, useState } from 'react';
import { ModalDialog } from '../dialogs/ModalDialog';
import { useTranslator } from '../texts/useTranslator';
import type { ExampleProgress } from './exampleProgress';
import { providerForChoice, tourChoiceFor, type TourChoice } from './tourChoice';
import { WelcomeAiStep } from './WelcomeAiStep';
import { WelcomeExampleStep } from './WelcomeExampleStep';
import { WelcomeFolderBlock } from './WelcomeFolderBlock';
import { WelcomeFooter, type TourStep } from './WelcomeFooter';
import { WelcomeMatrixStep } from './WelcomeMatrixStep';
import { WelcomeProgress } from './WelcomeProgress';
import type { WelcomeTourProps } from './welcomeTourTypes';

const tourSteps: readonly TourStep[] = ['matrix', 'example', 'ai'];

// The three-step welcome: the matrix and a task folder, example tasks, and how to sort.
export function WelcomeTour(props: WelcomeTourProps) {
  const { t } = useTranslator();
  const [stepIndex, setStepIndex] = useState(0);
  const [folderBusy, setFolderBusy] = useState(false);
  const [folderProblem, setFolderProblem] = useState('');
  const proAvailable = props.proAvailable !== false;
  const [picked, setChoice] = useState<TourChoice>(() =>
    tourChoiceFor(props.aiProvider, proAvailable),
  );
  // Pro picked before the page learnt that it cannot be used counts as no choice.
  const choice = picked === 'pro' && !proAvailable ? 'none' : picked;
  const [progress, setProgress] = useState<ExampleProgress>({ phase: 'idle', added: 0 });
  const adding = useRef(false);
  const added = useRef(false);
  const mounted = useRef(true);
  const step = tourSteps[stepIndex];

  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const runFolderAction = async (action: () => Promise<boolean>) => {
    const hadFolder = props.folder !== null;
    setFolderBusy(true);
    setFolderProblem('');
    let open = false;
    try {
      open = await action();
    } catch {
      open = false;
    } finally {
      if (mounted.current) setFolderBusy(false);
    }
    if (mounted.current && !open && !hadFolder) setFolderProblem(t('welcome.folderFailed'));
  };

  const addExamples = async () => {
    if (adding.current || added.current) return;
    adding.current = true;
    setProgress({ phase: 'saving', added: 0 });
    let count = 0;
    try {
      count = await props.onAddExampleTasks();
    } catch {
      count = 0;
    } finally {
      adding.current = false;
    }
    if (!mounted.current) return;
    if (typeof count === 'number' && count > 0) {
      added.current = true;
      setProgress({ phase: 'added', added: count });
      setStepIndex(2);
    } else {
      setProgress({ phase: 'failed', added: 0 });
    }
  };

  const finish = () => {
    const provider = providerForChoice(choice, props.aiProvider);
    if (provider !== props.aiProvider) props.onChooseProvider(provider);
    if (choice === 'pro') props.onOpenPro();
    else if (choice === 'none') props.onUseApp();
    else props.onOpenSettings();
  };

  const closeDisabled = props.firstRun || progress.phase === 'saving';

  return (
    <ModalDialog
      title={t('welcome.title')}
      size="wide"
      closeDisabled={closeDisabled}
      onClose={props.onClose}
    >
      <section className="welcome-tour">
        <WelcomeProgress step={stepIndex} count={tourSteps.length} />
        <div className="welcome-step">
          {step === 'matrix' ? (
            <>
              <WelcomeMatrixStep />
              <WelcomeFolderBlock
                folder={props.folder}
                folderDescription={props.folderDescription}
                defaultFolderPath={props.defaultFolderPath}
                busy={folderBusy}
                problem={folderProblem}
                onUseDefaultFolder={() => runFolderAction(props.onUseDefaultVault)}
                onChooseFolder={() => runFolderAction(props.onConnectVault)}
              />
            </>
          ) : null}
          {step === 'example' ? <WelcomeExampleStep progress={progress} /> : null}
          {step === 'ai' ? (
            <WelcomeAiStep
              choice={choice}
              progress={progress}
              proAvailable={proAvailable}
              onChoose={setChoice}
            />
          ) : null}
        </div>
        <WelcomeFooter
          step={step}
          firstRun={props.firstRun}
          folderOpen={props.folder !== null}
          folderBusy={folderBusy}
          progress={progress}
          choice={choice}
          onBack={() => setStepIndex((index) => Math.max(0, index - 1))}
          onSkip={props.onUseApp}
          onNext={() => setStepIndex((index) => Math.min(tourSteps.length - 1, index + 1))}
          onSkipExample={() => setStepIndex(2)}
          onAddExample={addExamples}
          onFinish={finish}
        />
      </section>
    </ModalDialog>
  );
}
