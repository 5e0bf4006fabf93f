/*
 * Builds the sentences that tell a user why a desktop program did not open something and what to
 * do next. Each public function looks up the nouns for its target in words_for() and fits them
 * into a fixed sentence, so a new target needs only its own case there.
 */
#include "platform/open_failure.h"

namespace qm::platform {

namespace {

struct Words {
  const char* program;  // the kind of program
  const char* things;   // what it opens
};

Words words_for(OpenTarget target) {
  switch (target) {
    case OpenTarget::Folder:
      return {"file manager", "folders"};
    case OpenTarget::TextFile:
      return {"text editor", "text files"};
    case OpenTarget::WebAddress:
      return {"web browser", "web addresses"};
  }
  // Reached only by a value outside the enumerators; general words keep the sentence readable.
  return {"program", "files"};
}

std::string choose_another(const Words& words) {
  return std::string("Choose another default ") + words.program + " for " + words.things +
         " in your desktop's settings";
}

}  // namespace

std::string no_program_text(OpenTarget target) {
  const Words words = words_for(target);
  return std::string("no ") + words.program + " is set up to open " + words.things +
         ". Install a " + words.program + ", or choose a default one for " + words.things +
         " in your desktop's settings, then try again.";
}

std::string needs_terminal_text(OpenTarget target) {
  const Words words = words_for(target);
  return std::string("the default ") + words.program +
         " runs in a terminal, and no terminal program was found. " + choose_another(words) +
         ", or install a terminal, then try again.";
}

std::string program_failed_text(OpenTarget target, std::string_view program,
                                std::string_view cause) {
  const Words words = words_for(target);
  while (!cause.empty() && (cause.back() == '.' || cause.back() == ' ')) cause.remove_suffix(1);
  // For a text file, program "vim" and cause "not found. " this gives "the default text editor
  // (vim) could not be started: not found. Choose another default text editor…". The cause's own
  // full stop was trimmed above, so it is not doubled.
  std::string text = std::string("the default ") + words.program;
  if (!program.empty()) text += " (" + std::string(program) + ")";
  text += " could not be started";
  if (!cause.empty()) text += ": " + std::string(cause);
  return text + ". " + choose_another(words) + ", then try again.";
}

}  // namespace qm::platform
