export interface PluralEntry {
  readonly one: string;
  readonly other: string;
}

export type CatalogueEntry = string | PluralEntry;

export type Catalogue = Readonly<Record<string, CatalogueEntry>>;

export function isPluralEntry(entry: CatalogueEntry | undefined): entry is PluralEntry {
  return typeof entry === 'object' && entry !== null;
}
