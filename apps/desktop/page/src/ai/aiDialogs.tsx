import type { DialogRenderers } from '../dialogs/DialogHost';
import type { AiDraftItem } from './aiDraft';
import { AiReviewDialog } from './review/AiReviewDialog';
import type { CaptureSorting } from './useCaptureSorting';

interface AiDialogContext {
  capture: CaptureSorting;
  close: () => void;
  closeDialogOf: (request: object) => void;
}

// The review dialog: closing discards the drafts, confirming adds them and then closes; after
// an add that saved only some, it stays open with the drafts not added.
export function aiDialogs({ capture, close, closeDialogOf }: AiDialogContext): DialogRenderers {
  return {
    aiReview: (request) => (
      <AiReviewDialog
        items={request.items}
        status={request.status}
        onClose={() => {
          capture.discardAiReview();
          close();
        }}
        onConfirm={async (items: AiDraftItem[], addedBefore: number) => {
          const added = await capture.confirmAiReview(items, addedBefore);
          if (added.notAdded.length === 0) closeDialogOf(request);
          return added;
        }}
      />
    ),
  };
}
