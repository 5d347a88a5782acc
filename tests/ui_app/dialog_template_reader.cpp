/*
 * Decodes the bytes of an extended dialog template into a ReadTemplate, for tests that compare
 * resources with tables. ReadDialogTemplateEx pulls the fields through one WordReader in the exact
 * order they are stored, since the format has no offsets and a field read too early or late shifts
 * all that follow. The reader's position and failure flag are shared by its calls: a short read
 * yields 0 and sets the flag, which is tested once at the end, so a truncated template comes back
 * as nullopt, not half filled.
 */
#include "tests/ui_app/dialog_template_reader.h"

#include <windows.h>

#include "tests/ui_app/exe_file.h"

namespace pelinor {

namespace {

// Little-endian words in order; a read past the end marks the whole read
// failed instead of giving a value.
class WordReader {
 public:
  explicit WordReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool Failed() const { return failed_; }

  std::uint16_t Word() {
    if (at_ + 2 > bytes_.size()) {
      failed_ = true;
      return 0;
    }
    const auto value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }
  std::uint32_t Dword() {
    // The low word is read in a statement of its own, because the order of two Word() calls inside
    // one expression is unspecified.
    const std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }
  // The cast to short keeps the sign: 0xFFFF becomes -1, not 65535.
  int Short() { return static_cast<short>(Word()); }

  // Zero-terminated UTF-16.
  std::string Text() {
    std::wstring wide;
    for (std::uint16_t ch = Word(); ch != 0 && !failed_; ch = Word())
      wide.push_back(static_cast<wchar_t>(ch));
    return Utf8(wide);
  }

  // 0x0000: none; 0xFFFF then the ordinal; else the text.
  TemplateName Name() {
    const std::uint16_t first = Word();
    if (first == 0xFFFF) return {Word(), {}};
    if (first == 0) return {};
    std::wstring wide(1, static_cast<wchar_t>(first));
    for (std::uint16_t ch = Word(); ch != 0 && !failed_; ch = Word())
      wide.push_back(static_cast<wchar_t>(ch));
    return {-1, Utf8(wide)};
  }

  void SkipBytes(std::size_t count) {
    if (at_ + count > bytes_.size()) failed_ = true;
    at_ += count;
  }
  void AlignToDword() {
    // Padding counts from the start of the span, so the span has to begin at the template: at
    // offset 30 two bytes are skipped, at 32 none.
    if (at_ % 4 != 0) SkipBytes(4 - at_ % 4);
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

}  // namespace

std::optional<ReadTemplate> ReadDialogTemplateEx(std::span<const std::uint8_t> bytes) {
  WordReader in(bytes);
  const std::uint16_t version = in.Word();
  const std::uint16_t signature = in.Word();
  if (version != 1 || signature != 0xFFFF) return std::nullopt;
  ReadTemplate t;
  t.helpId = in.Dword();
  t.exStyle = in.Dword();
  t.style = in.Dword();
  const std::uint16_t count = in.Word();
  t.x = in.Short();
  t.y = in.Short();
  t.width = in.Short();
  t.height = in.Short();
  t.menu = in.Name();
  t.windowClass = in.Name();
  t.caption = in.Text();
  // Without DS_SETFONT the font fields are not stored at all, and reading them would consume the
  // first item instead.
  if ((t.style & DS_SETFONT) == 0) return std::nullopt;
  t.font.pointSize = in.Word();
  t.font.weight = in.Word();
  const std::uint16_t italicAndCharset = in.Word();
  // One word holds two bytes, italic low and charset high: 0x0100 gives italic false and charset
  // 1.
  t.font.italic = LOBYTE(italicAndCharset) != 0;
  t.font.charset = HIBYTE(italicAndCharset);
  t.font.face = in.Text();
  for (std::uint16_t i = 0; i < count && !in.Failed(); ++i) {
    in.AlignToDword();
    TemplateItem item;
    item.helpId = in.Dword();
    item.exStyle = in.Dword();
    item.style = in.Dword();
    item.x = in.Short();
    item.y = in.Short();
    item.width = in.Short();
    item.height = in.Short();
    item.id = static_cast<int>(in.Dword());
    item.windowClass = in.Name();
    item.text = in.Name();
    item.creationDataSize = in.Word();
    // The creation data is passed over by its byte count; the next turn's alignment absorbs an odd
    // length.
    in.SkipBytes(item.creationDataSize);
    t.items.push_back(item);
  }
  if (in.Failed()) return std::nullopt;
  return t;
}

}  // namespace pelinor
