import { useTranslator } from '../texts';
import { AccountPanelHeading } from './AccountPanelHeading';

// This build has no hosted service behind it.
export function AccountUnavailablePanel({ onClose }: { onClose: () => void }) {
  const { t } = useTranslator();
  return (
    <div className="account-panel">
      <AccountPanelHeading
        eyebrow={t('accountDialog.unavailableEyebrow')}
        title={t('accountDialog.unavailableTitle')}
      />
      <p className="dialog-subtitle">{t('accountDialog.unavailableBody')}</p>
      <div className="dialog-actions">
        <button type="button" className="primary-button" data-autofocus="true" onClick={onClose}>
          {t('common.close')}
        </button>
      </div>
    </div>
  );
}
