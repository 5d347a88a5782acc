// pelinor-render: draws every dialog of the program into PNG files, using the
// offscreen platform when no display is asked for: the ctest pictures (label
// render) and those of docs/ both come from here.

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/pelinor-render/main_window.h"
#include "tools/pelinor-render/render.h"
#include "ui/app/app_icon.h"
#include "ui/dialogs/configure_dlg.h"
#include "ui/dialogs/resources.h"
#include "ui/dialogs/select_board_dlg.h"

namespace {

using pelinor::CDialog;

struct Picture {
  std::string file;
  std::function<std::unique_ptr<CDialog>()> make;
};

std::unique_ptr<CDialog> SampleConfigureDialog() {
  auto dlg = std::make_unique<pelinor::CConfigureDlg>();
  dlg->Values() = pelinor::SampleForm();
  return dlg;
}

std::unique_ptr<CDialog> SampleSelectBoardDialog() {
  auto dlg = std::make_unique<pelinor::CSelectBoardDlg>();
  dlg->entries = pelinor::SampleEntries();
  return dlg;
}

std::vector<Picture> Pictures() {
  std::vector<Picture> pictures = {
      {"configure-129.png", SampleConfigureDialog},
      {"select-board-130.png", SampleSelectBoardDialog},
  };
  // Every template also as it comes, for the dialogs whose classes live
  // elsewhere (main window, About box).
  for (const pelinor::DialogTemplate& t : pelinor::AllDialogTemplates()) {
    const pelinor::DialogTemplate* tp = &t;
    pictures.push_back({"template-" + std::to_string(t.id) + ".png",
                        [tp] { return std::make_unique<CDialog>(tp); }});
  }
  return pictures;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli("Renders every Pelinor dialog to a PNG file.");
  std::string out = "dialogs";
  bool onDisplay = false;
  cli.add_option("--out", out, "folder for the pictures (made if missing)");
  cli.add_flag("--display", onDisplay,
               "use the desktop's display instead of the offscreen platform");
  CLI11_PARSE(cli, argc, argv);

  if (!onDisplay && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  pelinor::RegisterAppResources();

  const QString folder = QString::fromStdString(out);
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "pelinor-render: cannot make the folder %s\n", out.c_str());
    return 1;
  }
  int failures = 0;
  for (const Picture& picture : Pictures()) {
    std::unique_ptr<CDialog> dialog = picture.make();
    const QString path = QDir(folder).filePath(QString::fromStdString(picture.file));
    if (!dialog->Create() || !pelinor::RenderDialog(*dialog).save(path, "PNG")) {
      std::fprintf(stderr, "pelinor-render: could not render %s\n", picture.file.c_str());
      ++failures;
    } else {
      std::printf("%s\n", path.toLocal8Bit().constData());
    }
    dialog->DestroyWindow();
  }
  if (!pelinor::RenderMainWindowAndAbout(folder)) ++failures;
  return failures == 0 ? 0 : 1;
}
