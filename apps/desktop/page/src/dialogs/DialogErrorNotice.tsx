import { useContext } from 'react';
import { showVaultMessage } from '../store/showVaultMessage';
import { useTranslator } from '../texts/useTranslator';
import { DialogErrorsContext } from './dialogErrors';

// The failures of what the person did inside this dialog, under its title.
export function DialogErrorNotice() {
  const { t } = useTranslator();
  const messages = useContext(DialogErrorsContext);
  if (messages.length === 0) return null;
  return (
    <div className="dialog-error" role="alert">
      {messages.map((text, index) => (
        <p key={`${index}-${text}`}>{showVaultMessage(text, t)}</p>
      ))}
    </div>
  );
}
