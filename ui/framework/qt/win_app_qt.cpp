// The Qt backend's half of the application object: the executable's path,
// the registered icons, the help command and Latin-1 as the single-byte set.

#include <QCoreApplication>
#include <QIcon>
#include <QString>
#include <map>

#include "ui/framework/qt/qt_handles.h"
#include "ui/framework/win_app.h"

namespace pelinor {

namespace {

std::map<int, QIcon>& IconTable() {
  static std::map<int, QIcon> table;
  return table;
}

}  // namespace

std::string ExecutablePath() {
  if (QCoreApplication::instance() == nullptr) return {};
  return Utf8(QCoreApplication::applicationFilePath());
}

// No help engine here: windows show their own help for F1.
void CWinApp::OnHelp() {}

bool HelpEngineAvailable() {
  return false;
}

void RegisterIconResource(int id, const QIcon& icon) {
  IconTable()[id] = icon;
}

IconHandle LoadIconResource(int id) {
  const auto it = IconTable().find(id);
  return it == IconTable().end() ? nullptr : HandleOf(&it->second);
}

const QIcon& QtIcon(IconHandle handle) {
  static const QIcon none;
  return handle != nullptr ? *reinterpret_cast<const QIcon*>(handle) : none;
}

std::string TextFromSingleByte(std::string_view bytes) {
  return Utf8(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string SingleByteFromText(std::string_view text) {
  return QtText(text).toLatin1().toStdString();
}

}  // namespace pelinor
