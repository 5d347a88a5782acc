#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelinor {

// The widest line of a program's --help: a Windows 7 console, and many a
// terminal, is 80 columns wide.
inline constexpr std::size_t kHelpWidth = 80;

// Where CLI11 starts the description of an option or a command.
inline constexpr std::size_t kHelpDescriptionColumn = 30;

// Help text with every line wider than `width` columns broken at blanks. The
// lines that follow an option's line start under its description (at
// `descriptionColumn`), the lines of prose under its first word, so that
// the layout still reads as the table it is (and help2man still reads it as
// one). A word wider than a line is left whole.
std::string WrapHelpText(std::string_view help, std::size_t width = kHelpWidth,
                         std::size_t descriptionColumn = kHelpDescriptionColumn);

}  // namespace pelinor
