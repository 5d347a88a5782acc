// picture_diff COMMITTED FRESH [COMMITTED FRESH]...
//
// Exit 0 when every committed picture still shows what the fresh one shows:
// the same size, and at most kMaxChangedShare of the pixels changed by more
// than kChannelSlack in a colour channel. The slack lets another FreeType
// build shade the edges of glyphs differently; a moved frame line, a new
// control or another text changes whole runs of pixels and fails. PNG is read
// by QImage itself, so no application object and no display are needed.
#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kChannelSlack = 64;
constexpr double kMaxChangedShare = 0.0005;

bool Changed(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) > kChannelSlack ||
         std::abs(qGreen(a) - qGreen(b)) > kChannelSlack ||
         std::abs(qBlue(a) - qBlue(b)) > kChannelSlack ||
         std::abs(qAlpha(a) - qAlpha(b)) > kChannelSlack;
}

bool Matches(const QString& committedPath, const QString& freshPath) {
  const QImage committed = QImage(committedPath).convertToFormat(QImage::Format_ARGB32);
  const QImage fresh = QImage(freshPath).convertToFormat(QImage::Format_ARGB32);
  if (committed.isNull() || fresh.isNull()) {
    std::fprintf(stderr, "%s: cannot read %s\n", qPrintable(committedPath),
                 committed.isNull() ? "it" : qPrintable(freshPath));
    return false;
  }
  if (committed.size() != fresh.size()) {
    std::fprintf(stderr, "%s: %dx%d, but the render command now draws %dx%d\n",
                 qPrintable(committedPath), committed.width(), committed.height(), fresh.width(),
                 fresh.height());
    return false;
  }
  long changed = 0;
  for (int y = 0; y < committed.height(); ++y) {
    const auto* a = reinterpret_cast<const QRgb*>(committed.constScanLine(y));
    const auto* b = reinterpret_cast<const QRgb*>(fresh.constScanLine(y));
    changed += std::count_if(a, a + committed.width(),
                             [&](const QRgb& pixel) { return Changed(pixel, b[&pixel - a]); });
  }
  const double share = static_cast<double>(changed) / (committed.width() * committed.height());
  const bool ok = share <= kMaxChangedShare;
  std::fprintf(stderr, "%s: %ld pixels (%.3f %%) differ from the render command's picture%s\n",
               qPrintable(committedPath), changed, 100.0 * share,
               ok ? "" : ": regenerate it with scripts/pictures.sh update");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc % 2 == 0) {
    std::fprintf(stderr, "usage: %s COMMITTED FRESH [COMMITTED FRESH]...\n", argv[0]);
    return 2;
  }
  bool ok = true;
  for (int i = 1; i + 1 < argc; i += 2) {
    ok = Matches(QString::fromLocal8Bit(argv[i]), QString::fromLocal8Bit(argv[i + 1])) && ok;
  }
  return ok ? 0 : 1;
}
