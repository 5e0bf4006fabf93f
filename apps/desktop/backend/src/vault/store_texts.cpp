/*
 * Builds the task store's user-facing sentences, each as a new string. Texts that name a path
 * inside a sentence pass it through quoted_input and are put together by joined; the others are
 * fixed. The functions ending in _message give only the part after a path, which file_error_line
 * puts in front, as the task listing does for files it cannot take.
 */
#include "vault/store_texts.h"

#include "util/quoted_input.h"

namespace qm {

namespace {

// The pieces are only views, so they are copied before the call ends, while temporaries made for
// the arguments still live.
std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (auto piece : pieces) text += piece;
  return text;
}

}  // namespace

std::string vault_path_not_absolute_text() {
  return "Vault path must be absolute.";
}

std::string root_not_plain_text(std::string_view path) {
  return joined({"The app does not have your permission to use the task folder at ",
                 quoted_input(path),
                 ", because the path is not written plainly. Nothing in it was changed. Choose "
                 "the folder again to let the app open it."});
}

std::string root_not_granted_text(std::string_view path) {
  return joined({"The app does not have your permission to use the task folder at ",
                 quoted_input(path),
                 ". Nothing in it was changed. Choose the folder again to let the app open it."});
}

std::string folder_gone_text(std::string_view path) {
  return joined({"The task folder is no longer at ", quoted_input(path),
                 ". It may have been moved, renamed, or deleted. Choose it again in Settings."});
}

std::string path_must_be_relative_text(std::string_view path) {
  return joined({"Path must be relative: ", quoted_input(path)});
}

std::string unsafe_component_text(std::string_view path) {
  return joined({"Unsafe path component in: ", quoted_input(path)});
}

std::string leaves_through_link_text(std::string_view path) {
  return joined({"Path leaves the vault through a link: ", quoted_input(path)});
}

std::string no_home_folder_text() {
  return "Could not resolve the user home directory.";
}

std::string not_task_file_text(std::string_view path) {
  return joined({"Not a task file: ", quoted_input(path)});
}

std::string not_matrix_list_text() {
  return ".quillmark/matrices.json is not a matrix list this app wrote.";
}

// The size is written out here and does not follow kTaskFileLimit, so a change to that limit needs
// a change to this text.
std::string too_large_message() {
  return "Task file is larger than 1 MB, so the app leaves it unchanged.";
}

std::string not_utf8_message() {
  return "Task file is not UTF-8 text, so the app leaves it unchanged. Save it as UTF-8 to open "
         "it.";
}

std::string name_not_utf8_message() {
  return "The name is not UTF-8 text, so the app leaves it unchanged. Rename it to open it.";
}

// The path goes in unquoted, unlike in the sentences above: "Tasks/a.md" and "not a regular file"
// give "Tasks/a.md: not a regular file".
std::string file_error_line(std::string_view path, std::string_view message) {
  return joined({path, ": ", message});
}

}  // namespace qm
