#pragma once

#include <string>
#include <string_view>

namespace qm {

// The task store's texts. The page recognises several of them by their exact wording,
// so they are built only here.
std::string vault_path_not_absolute_text();
std::string root_not_plain_text(std::string_view path);
std::string root_not_granted_text(std::string_view path);
std::string folder_gone_text(std::string_view path);
std::string path_must_be_relative_text(std::string_view path);
std::string unsafe_component_text(std::string_view path);
std::string leaves_through_link_text(std::string_view path);
std::string no_home_folder_text();
std::string not_task_file_text(std::string_view path);
std::string not_matrix_list_text();

// Messages about one file, used after "{path}: ".
std::string too_large_message();
std::string not_utf8_message();
std::string name_not_utf8_message();

// "{path}: {message}" with a vault-relative path.
std::string file_error_line(std::string_view path, std::string_view message);

}  // namespace qm
