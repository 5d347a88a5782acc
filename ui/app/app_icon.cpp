#include "ui/app/app_icon.h"

#include <QApplication>
#include <QString>

#include "ui/dialogs/resources.h"
#include "ui/framework/qt/qt_handles.h"

namespace pelinor {

QIcon MainIconPictures() {
  QIcon icon;
  icon.addFile(QStringLiteral(":/pelinor/icons/pelinor-32.png"), QSize(32, 32));
  icon.addFile(QStringLiteral(":/pelinor/icons/pelinor-16.png"), QSize(16, 16));
  return icon;
}

void RegisterAppResources() {
  const QIcon icon = MainIconPictures();
  RegisterIconResource(kMainIcon, icon);
  QApplication::setWindowIcon(icon);
}

}  // namespace pelinor
