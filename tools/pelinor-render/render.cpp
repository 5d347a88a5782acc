#include "tools/pelinor-render/render.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "ui/framework/dialog.h"
#include "ui/framework/qt/qt_handles.h"

namespace pelinor {

QImage RenderDialog(CDialog& dialog) {
  QDialog* window = QtWindow(dialog);
  if (window == nullptr) return {};
  QApplication::processEvents();
  const QPixmap client = window->grab();

  const QFontMetrics metrics(window->font());
  const int titleHeight = metrics.height() + 8;
  QImage image(client.width(), client.height() + titleHeight, QImage::Format_ARGB32);
  image.fill(window->palette().color(QPalette::Window));
  QPainter painter(&image);
  const QRect title(0, 0, client.width(), titleHeight);
  painter.fillRect(title, window->palette().color(QPalette::Highlight));
  painter.setPen(window->palette().color(QPalette::HighlightedText));
  painter.setFont(window->font());
  painter.drawText(title.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   window->windowTitle());
  painter.drawPixmap(0, titleHeight, client);
  return image;
}

}  // namespace pelinor
