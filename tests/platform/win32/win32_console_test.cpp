#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <string>

#include "platform/console.h"
#include "platform/win32/winsock.h"

namespace pelinor {
namespace {

// A console of this test's own, read back from its screen buffer.
class Win32Console : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeConsole();
    if (AllocConsole() == 0) GTEST_SKIP() << "no console can be made here";
    screen_ = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen_, INVALID_HANDLE_VALUE);
    fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(screen_), _O_BINARY);
    ASSERT_GE(fd_, 0);
  }
  void TearDown() override {
    if (fd_ >= 0) _close(fd_);
    FreeConsole();
  }

  std::wstring Row(SHORT row, DWORD length) {
    std::wstring cells(length, L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(screen_, cells.data(), length, COORD{0, row}, &read);
    cells.resize(read);
    return cells;
  }

  HANDLE screen_ = INVALID_HANDLE_VALUE;
  int fd_ = -1;
};

// The bytes are UTF-8, the console is shown UTF-16: a character whose bytes
// two writes share (a full buffer ends anywhere) is still one character.
TEST_F(Win32Console, ACharacterCutBetweenTwoWritesComesOutWhole) {
  ASSERT_TRUE(IsTerminal(fd_));
  EXPECT_EQ(TerminalCharsetOf(fd_), TerminalCharset::Utf8);
  const std::string text = "Zo\xC3\xAB caf\xC3\xA9 \xE2\x82\xAC \xCE\xA9";  // Zoë café € Ω
  const std::wstring shown = L"Zo\u00EB caf\u00E9 \u20AC \u03A9";
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    const auto row = static_cast<SHORT>(cut);
    SetConsoleCursorPosition(screen_, COORD{0, row});
    ASSERT_TRUE(WriteAll(fd_, text.data(), cut));
    ASSERT_TRUE(WriteAll(fd_, text.data() + cut, text.size() - cut));
    EXPECT_EQ(Row(row, static_cast<DWORD>(shown.size())), shown) << "cut after byte " << cut;
  }
}

}  // namespace
}  // namespace pelinor
