import { useTranslator } from '../texts';
import { BlankableInput, type BlankableInputProps } from './BlankableInput';

export type TimeFieldProps = BlankableInputProps;

// A time input that reads "No time" while it is empty or switched off.
export function TimeField(props: TimeFieldProps) {
  const { t } = useTranslator();
  return <BlankableInput {...props} type="time" emptyText={t('field.noTime')} />;
}
