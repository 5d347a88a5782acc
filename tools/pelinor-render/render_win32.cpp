// pelinor-render on Windows: the program's windows as the dialog manager
// draws them, captured from the screen (frame included) into PNG files: the
// main window with the sample boards logged, the About box opened from its
// system menu, the selection and the configuration dialogs.
//
//   pelinor-render.exe FOLDER

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/memory_endpoint.h"
#include "protocol/datagram.h"
#include "tools/pelinor-render/samples.h"
#include "ui/dialogs/about_dlg.h"
#include "ui/dialogs/configure_dlg.h"
#include "ui/dialogs/locator_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/dialogs/select_board_dlg.h"
#include "ui/framework/win32/win32_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {
namespace {

constexpr int kPictureTickMs = 5;
constexpr UINT kPollMs = 20;
constexpr ULONGLONG kTimeLimitMs = 10000;

// A PNG of 8-bit RGB rows, its deflate stream in stored blocks: no library
// needed, and the pictures are small.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> raw;
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(y * stride),
               rgb.begin() + static_cast<std::ptrdiff_t>((y + 1) * stride));
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (const std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + n == raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
             raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    if (last) break;
  }
  for (const std::uint32_t v : {b, a}) {
    z.push_back(static_cast<std::uint8_t>(v >> 8));
    z.push_back(static_cast<std::uint8_t>(v & 0xFF));
  }

  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const auto put32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
      out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  const auto chunk = [&](const char* type, const std::vector<std::uint8_t>& body) {
    put32(png, static_cast<std::uint32_t>(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t byte : typed) {
      crc ^= byte;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    png.insert(png.end(), typed.begin(), typed.end());
    put32(png, ~crc);
  };
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(width));
  put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", z);
  chunk("IEND", {});
  return png;
}

// The window as it is on the screen, frame included.
bool SaveWindow(HWND window, const std::string& path) {
  RECT r{};
  if (window == nullptr || !GetWindowRect(window, &r)) return false;
  const int w = r.right - r.left, h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(w) * h * 4);
  const int rows =
      GetDIBits(memory, bitmap, 0, static_cast<UINT>(h), bgra.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (rows != h) return false;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < bgra.size(); i += 4)
    rgb.insert(rgb.end(), {bgra[i + 2], bgra[i + 1], bgra[i]});
  const std::vector<std::uint8_t> png = EncodePng(w, h, rgb);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  std::fclose(file);
  std::printf("%s\n", path.c_str());
  return written;
}

// Polls from the modal loops (a thread timer, which every loop dispatches).
std::function<bool()> poller;
void CALLBACK OnPoll(HWND, UINT, UINT_PTR id, DWORD) {
  if (!poller || !poller()) {
    KillTimer(nullptr, id);
    poller = nullptr;
  }
}
void Poll(std::function<bool()> poll) {
  poller = std::move(poll);
  SetTimer(nullptr, 0, kPollMs, &OnPoll);
}

bool IsShown(const CDialog& dialog) {
  HWND hwnd = DialogHwnd(dialog);
  return hwnd != nullptr && IsWindowVisible(hwnd) && GetActiveWindow() == hwnd;
}

// A dialog run modally and captured once it is up.
bool RenderDialog(CDialog& dialog, const std::string& path) {
  bool saved = false;
  const ULONGLONG end = GetTickCount64() + kTimeLimitMs;
  Poll([&] {
    if (GetTickCount64() > end) {
      dialog.EndDialog(kIdCancel);
      return false;
    }
    if (!IsShown(dialog)) return true;
    saved = SaveWindow(DialogHwnd(dialog), path);
    dialog.EndDialog(kIdCancel);
    return false;
  });
  dialog.DoModal();
  return saved;
}

bool RenderMainWindowAndAbout(const std::string& folder) {
  MemoryEndpoint::State state;
  ManualSystemServices system;
  constexpr std::size_t kBoards = 3;
  for (std::size_t i = 0; i < kBoards; ++i) {
    state.incoming.push_back(
        Incoming(EncodeIdentityReply(SampleBoard(i)), "127.0.0." + std::to_string(i + 2)));
  }
  CWinApp app;
  CLocatorDlg window(
      LocatorParts{std::make_unique<MemoryEndpoint>(state), &system, kPictureTickMs});
  app.m_pMainWnd = &window;
  bool mainSaved = false, aboutSaved = false;
  int stage = 0;
  const ULONGLONG end = GetTickCount64() + kTimeLimitMs;
  Poll([&] {
    if (GetTickCount64() > end) {
      window.EndDialog(kIdCancel);
      return false;
    }
    if (stage == 0 && IsShown(window) && window.Exchange().BoardTable().size() == kBoards) {
      stage = 1;
      mainSaved = SaveWindow(DialogHwnd(window), folder + "/main-window-102.png");
      // The About item of the system menu, as the user picks it.
      PostMessageW(DialogHwnd(window), WM_SYSCOMMAND, kAboutCommand, 0);
      return true;
    }
    CDialog* about = InnermostRunningDialog();
    if (stage == 1 && about != nullptr && about != &window && IsShown(*about)) {
      aboutSaved = SaveWindow(DialogHwnd(*about), folder + "/about-100.png");
      about->EndDialog(kIdCancel);
      stage = 2;
      return true;
    }
    if (stage == 2 && InnermostRunningDialog() == &window) {
      window.EndDialog(kIdCancel);
      return false;
    }
    return true;
  });
  window.DoModal();
  return mainSaved && aboutSaved;
}

}  // namespace
}  // namespace pelinor

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pelinor-render FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  CreateDirectoryA(folder.c_str(), nullptr);
  int failures = 0;
  if (!pelinor::RenderMainWindowAndAbout(folder)) ++failures;
  {
    pelinor::CSelectBoardDlg select;
    select.entries = pelinor::SampleEntries();
    if (!pelinor::RenderDialog(select, folder + "/select-board-130.png")) ++failures;
  }
  {
    pelinor::CConfigureDlg configure;
    configure.Values() = pelinor::SampleForm();
    if (!pelinor::RenderDialog(configure, folder + "/configure-129.png")) ++failures;
  }
  if (failures != 0) std::fprintf(stderr, "pelinor-render: %d pictures failed\n", failures);
  return failures == 0 ? 0 : 1;
}
