// The words of a trimmed text, parted by white space as /\s+/u parts them, read from either end
// only as far as they are asked for.
import { splitOnSpaces } from './wordIndex';

/** White space other than one plain space. */
const OTHER_SPACING = /[^\S ]| {2}/u;

export interface WordEnds {
  /** The i-th word from the start (0 the first); undefined past the last. */
  fromStart(i: number): string | undefined;
  /** The i-th word from the end (1 the last); undefined before the first. */
  fromEnd(i: number): string | undefined;
  /** The first k words joined by single spaces (k at most the count of words). */
  head(k: number): string;
  /** The last k words joined by single spaces (k at most the count of words). */
  tail(k: number): string;
}

// Words parted by single plain spaces: offsets found on demand, runs cut from the text.
class SingleSpaced implements WordEnds {
  /** The end of each word from the start, as far as read. */
  private readonly ends: number[] = [];
  /** The start of each word from the end, as far as read. */
  private readonly starts: number[] = [];

  constructor(private readonly text: string) {}

  private readFromStart(i: number): boolean {
    const { ends, text } = this;
    while (ends.length <= i) {
      const from = ends.length === 0 ? 0 : ends[ends.length - 1] + 1;
      if (from > text.length) return false;
      const space = text.indexOf(' ', from);
      ends.push(space < 0 ? text.length : space);
    }
    return true;
  }

  private readFromEnd(i: number): boolean {
    const { starts, text } = this;
    while (starts.length < i) {
      const before = starts.length === 0 ? text.length : starts[starts.length - 1] - 1;
      if (before < 0) return false;
      starts.push(text.lastIndexOf(' ', before - 1) + 1);
    }
    return true;
  }

  fromStart(i: number): string | undefined {
    if (!this.readFromStart(i)) return undefined;
    return this.text.slice(i === 0 ? 0 : this.ends[i - 1] + 1, this.ends[i]);
  }

  fromEnd(i: number): string | undefined {
    if (!this.readFromEnd(i)) return undefined;
    return this.text.slice(this.starts[i - 1], i === 1 ? this.text.length : this.starts[i - 2] - 1);
  }

  head(k: number): string {
    this.readFromStart(k - 1);
    return this.text.slice(0, this.ends[k - 1]);
  }

  tail(k: number): string {
    this.readFromEnd(k);
    return this.text.slice(this.starts[k - 1]);
  }
}

// Any other spacing: the words split out at once.
class Split implements WordEnds {
  constructor(private readonly words: readonly string[]) {}
  fromStart(i: number): string | undefined {
    return this.words[i];
  }
  fromEnd(i: number): string | undefined {
    return i >= 1 ? this.words[this.words.length - i] : undefined;
  }
  head(k: number): string {
    return this.words.slice(0, k).join(' ');
  }
  tail(k: number): string {
    return this.words.slice(this.words.length - k).join(' ');
  }
}

/** The words of a text without white space at either end. */
export function wordEnds(text: string): WordEnds {
  return OTHER_SPACING.test(text) ? new Split(splitOnSpaces(text)) : new SingleSpaced(text);
}
