export type ExamplePhase = 'idle' | 'saving' | 'added' | 'failed';

export interface ExampleProgress {
  phase: ExamplePhase;
  added: number;
}
