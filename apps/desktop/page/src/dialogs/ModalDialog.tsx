import { useId, useRef, type MouseEvent, type ReactNode } from 'react';
import { CloseIcon } from '../icons/CloseIcon';
import { useTranslator } from '../texts/useTranslator';
import { DialogErrorNotice } from './DialogErrorNotice';
import { useModalFrame } from './useModalFrame';

export interface ModalDialogProps {
  title: string;
  children?: ReactNode;
  onClose: () => void;
  size?: '' | 'wide';
  closeDisabled?: boolean;
}

// The one modal frame of the page: the layer, the card with its title and close button.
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
  useModalFrame(card, onClose, closeDisabled);

  const onLayerMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    pressStartedOnLayer.current = event.target === event.currentTarget;
  };
  const onLayerClick = (event: MouseEvent<HTMLDivElement>) => {
    const startedHere = pressStartedOnLayer.current;
    pressStartedOnLayer.current = false;
    if (event.target !== event.currentTarget || !startedHere || closeDisabled) return;
    onClose();
  };

  const closeLabel = t('common.closeTitle', { title });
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
      >
        <header>
          <h2 id={titleId}>{title}</h2>
          {closeDisabled ? null : (
            <button
              type="button"
              className="hit-target"
              aria-label={closeLabel}
              title={closeLabel}
              onClick={onClose}
            >
              <CloseIcon />
            </button>
          )}
        </header>
        <DialogErrorNotice />
        {children}
      </section>
    </div>
  );
}
