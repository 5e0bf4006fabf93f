export interface LiveAnnouncerProps {
  message: string;
}

export function LiveAnnouncer({ message }: LiveAnnouncerProps) {
  return (
    <div className="sr-only" data-testid="live-announcer" aria-live="polite" aria-atomic="true">
      {message}
    </div>
  );
}
