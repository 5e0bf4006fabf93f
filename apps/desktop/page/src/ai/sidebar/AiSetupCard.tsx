import { splitRichText, useTranslator } from '../../texts';

export interface AiSetupCardProps {
  providerId: string;
  heading: string;
  proConfigured: boolean;
  onSettings: () => void;
}

// What the user can do when the chosen AI type cannot sort yet.
export function AiSetupCard({ providerId, heading, proConfigured, onSettings }: AiSetupCardProps) {
  const { t } = useTranslator();
  const isPro = providerId === 'pro';
  const otherWays = (
    <ul>
      {isPro || !proConfigured ? null : (
        <li>
          <strong>{t('aiSetup.proTitle')}</strong> {t('aiSetup.proBody')}
        </li>
      )}
      <li>
        <strong>{t('aiSetup.localTitle')}</strong> {t('aiSetup.localBody')}
      </li>
      <li>
        <strong>{t('aiSetup.cloudTitle')}</strong> {t('aiSetup.cloudBody')}
      </li>
    </ul>
  );
  let body;
  if (isPro && !proConfigured) {
    body = (
      <>
        <p>{t('aiSetup.noProServer')}</p>
        {otherWays}
      </>
    );
  } else if (isPro) {
    body = (
      <>
        <p>{t('aiSetup.proIntro')}</p>
        <p>
          {splitRichText(t('aiSetup.proSignIn'), {
            signIn: <strong>{t('aiSetup.signIn')}</strong>,
          })}
        </p>
        <p>
          {splitRichText(t('aiSetup.proAccount'), {
            oneAccount: <strong>{t('aiSetup.oneAccount')}</strong>,
          })}
        </p>
      </>
    );
  } else {
    body = (
      <>
        <p>{t('aiSetup.needsModel')}</p>
        <p>{t(proConfigured ? 'aiSetup.threeWays' : 'aiSetup.twoWays')}</p>
        {otherWays}
      </>
    );
  }
  return (
    <section className="ai-setup-card" aria-label={t('aiSetup.label')}>
      <h3>{heading}</h3>
      {body}
      <button type="button" className="primary-button" onClick={onSettings}>
        {t(isPro && proConfigured ? 'aiSetup.signInToPro' : 'aiSetup.setUp')}
      </button>
    </section>
  );
}
