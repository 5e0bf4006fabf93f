// The date fields that a task text gives an AI draft.
export interface DateFields {
  due?: string;
  dueTime?: string;
  reminderEnabled?: boolean;
  reminderAt?: string;
}
