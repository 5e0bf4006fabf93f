export type AddMatrixTemplate = 'school' | 'work' | 'custom';

export interface MatrixTemplateChoice {
  id: AddMatrixTemplate;
  /** Catalogue key of the label, which is also the default name (none for Custom). */
  labelKey: string;
  hasDefaultName: boolean;
}

export const matrixTemplates: readonly MatrixTemplateChoice[] = Object.freeze([
  { id: 'school', labelKey: 'addMatrix.templateSchool', hasDefaultName: true },
  { id: 'work', labelKey: 'addMatrix.templateWork', hasDefaultName: true },
  { id: 'custom', labelKey: 'addMatrix.templateCustom', hasDefaultName: false },
]);
