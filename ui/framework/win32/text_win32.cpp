// Texts between the framework's UTF-8, the system's UTF-16 and the boards'
// code page 1252.

#include "ui/framework/win32/win32_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

constexpr UINT kBoardCodePage = 1252;

std::wstring ToWide(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length =
      MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                      length);
  return wide;
}

std::string FromWide(UINT codePage, std::wstring_view wide) {
  if (wide.empty()) return {};
  // Characters the code page has no byte for become '?'.
  const char* fallback = codePage == CP_UTF8 ? nullptr : "?";
  const int length = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, fallback, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(), length,
                      fallback, nullptr);
  return bytes;
}

}  // namespace

std::wstring Wide(std::string_view utf8) {
  return ToWide(CP_UTF8, utf8);
}

std::string Utf8(std::wstring_view wide) {
  return FromWide(CP_UTF8, wide);
}

// Code page 1252 gives each of its 256 bytes a character of its own (the
// five it leaves undefined map to the control characters of the same
// number), so bytes come back from the text exactly as they went in.
std::string TextFromSingleByte(std::string_view bytes) {
  return Utf8(ToWide(kBoardCodePage, bytes));
}

std::string SingleByteFromText(std::string_view text) {
  return FromWide(kBoardCodePage, Wide(text));
}

}  // namespace pelinor
