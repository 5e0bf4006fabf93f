import { useTranslator } from '../texts';
import { BlankableInput, type BlankableInputProps } from './BlankableInput';

export type DateFieldProps = BlankableInputProps;

// A date input that reads "No date" while it is empty or switched off.
export function DateField(props: DateFieldProps) {
  const { t } = useTranslator();
  return <BlankableInput {...props} type="date" emptyText={t('field.noDate')} />;
}
