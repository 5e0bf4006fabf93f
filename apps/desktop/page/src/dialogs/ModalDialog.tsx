import {
  useEffect,
  useId,
  useRef,
  type KeyboardEvent as ReactKeyboardEvent,
  type MouseEvent,
  type ReactNode,
} from 'react';
import { CloseIcon } from '../icons/CloseIcon';
import { useTranslator } from '../texts/useTranslator';

export interface ModalDialogProps {
  title: string;
  children?: ReactNode;
  onClose: () => void;
  size?: '' | 'wide';
  closeDisabled?: boolean;
}

const focusableSelector =
  'button:not([disabled]), [href], input:not([disabled]), select:not([disabled]), textarea:not([disabled]), [tabindex]:not([tabindex="-1"])';

// The one modal frame of the page: Escape and a click on the layer close it unless busy.
export function ModalDialog({
  title,
  children,
  onClose,
  size = '',
  closeDisabled = false,
}: ModalDialogProps) {
  const { t } = useTranslator();
  const titleId = useId();
  const card = useRef<HTMLElement>(null);
  const pressStartedOnLayer = useRef(false);
  const closeRef = useRef({ onClose, closeDisabled });
  closeRef.current = { onClose, closeDisabled };

  useEffect(() => {
    const element = card.current;
    if (!element) return undefined;
    const previous = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const preferred = element.querySelector<HTMLElement>('[data-autofocus]');
    (preferred ?? element).focus();
    return () => {
      if (previous && previous.isConnected) previous.focus();
    };
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' || closeRef.current.closeDisabled) return;
      event.preventDefault();
      event.stopPropagation();
      closeRef.current.onClose();
    };
    window.addEventListener('keydown', onKeyDown, true);
    return () => window.removeEventListener('keydown', onKeyDown, true);
  }, []);

  const onCardKeyDown = (event: ReactKeyboardEvent<HTMLElement>) => {
    if (event.key !== 'Tab' || !card.current) return;
    const items = Array.from(card.current.querySelectorAll<HTMLElement>(focusableSelector));
    if (items.length === 0) {
      event.preventDefault();
      return;
    }
    const first = items[0];
    const last = items[items.length - 1];
    if (
      event.shiftKey &&
      (document.activeElement === first || document.activeElement === card.current)
    ) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && document.activeElement === last) {
      event.preventDefault();
      first.focus();
    }
  };

  const onLayerMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    pressStartedOnLayer.current = event.target === event.currentTarget;
  };
  const onLayerClick = (event: MouseEvent<HTMLDivElement>) => {
    const startedHere = pressStartedOnLayer.current;
    pressStartedOnLayer.current = false;
    if (event.target !== event.currentTarget || !startedHere || closeDisabled) return;
    onClose();
  };

  return (
    <div
      className="modal-layer"
      role="presentation"
      onMouseDown={onLayerMouseDown}
      onClick={onLayerClick}
    >
      <section
        ref={card}
        className={size === 'wide' ? 'modal-card modal-card-wide' : 'modal-card'}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        onKeyDown={onCardKeyDown}
      >
        <header>
          <h2 id={titleId}>{title}</h2>
          {closeDisabled ? null : (
            <button
              type="button"
              className="hit-target"
              aria-label={t('common.closeTitle', { title })}
              title={t('common.closeTitle', { title })}
              onClick={onClose}
            >
              <CloseIcon />
            </button>
          )}
        </header>
        {children}
      </section>
    </div>
  );
}
