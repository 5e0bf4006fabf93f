export interface AccountPanelHeadingProps {
  eyebrow: string;
  title: string;
}

// A panel's heading: a small eyebrow line over its title.
export function AccountPanelHeading({ eyebrow, title }: AccountPanelHeadingProps) {
  return (
    <div className="account-heading">
      <p className="account-eyebrow">{eyebrow}</p>
      <h3>{title}</h3>
    </div>
  );
}
