#include "ui/framework/qt/log_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <functional>
#include <string>
#include <vector>

namespace pelinor {
namespace {

// What the control must look like after any refresh: exactly as if the whole
// log had just been put into a fresh control.
void ExpectShowsWhole(const QPlainTextEdit& edit, const std::string& log) {
  QPlainTextEdit reference;
  reference.setPlainText(QString::fromLatin1(log.data(), static_cast<qsizetype>(log.size())));
  ASSERT_EQ(edit.toPlainText(), reference.toPlainText());
  // The raw text keeps what the plain text makes alike (a no-break space is a space there).
  ASSERT_EQ(edit.document()->toRawText(), reference.document()->toRawText());
  ASSERT_EQ(edit.blockCount(), reference.blockCount());
  EXPECT_EQ(edit.textCursor().position(), 0);
  EXPECT_FALSE(edit.textCursor().hasSelection());
  EXPECT_EQ(edit.verticalScrollBar()->value(), 0);
  EXPECT_EQ(edit.horizontalScrollBar()->value(), 0);
  EXPECT_FALSE(edit.document()->isUndoAvailable()) << "a refresh leaves nothing to undo";
}

// The control keeps a line break of any kind as a line; read back, each one
// ends with "\r\n" as the log's own lines do.
std::string WithCrLfLineEnds(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out += text[i];
    }
  }
  return out;
}

struct Step {
  // Changes the log, or does what a user does to the control, before the refresh.
  std::function<void(std::string& log, QPlainTextEdit& edit)> before;
  bool appends;  // whether the refresh may put in just the new tail
  // The log was started afresh (a search, a copy back), as the exchange
  // tells by a new generation; otherwise it only grew.
  bool newGeneration = false;
};

struct Scenario {
  const char* name;
  std::string first;
  std::vector<Step> steps;
  friend void PrintTo(const Scenario& row, std::ostream* out) { *out << row.name; }
};

Step Grow(std::string lines) {
  return {[lines](std::string& log, QPlainTextEdit&) { log += lines; }, true};
}
Step Become(std::string text) {
  return {[text](std::string& log, QPlainTextEdit&) { log = text; }, false, true};
}
Step UserTypes(std::string typed, std::string lines, int at = -1) {
  return {[typed, lines, at](std::string& log, QPlainTextEdit& edit) {
            edit.setFocus();
            edit.moveCursor(QTextCursor::End);
            if (at >= 0) {
              QTextCursor caret = edit.textCursor();
              caret.setPosition(at);
              edit.setTextCursor(caret);
            }
            QTest::keyClicks(
                &edit, QString::fromLatin1(typed.data(), static_cast<qsizetype>(typed.size())));
            log += lines;
          },
          false};
}

const std::string kUsing = "Using address 0.0.0.0, port 49152 to find remote boards.\r\n";
const std::string kBoard =
    "Response from 127.0.0.2: Lab bench\r\n    Mac addr: 00:90:e2:1a:2b:3d\r\n    Mask = "
    "255:255:255: 0\r\n";

class LogViewTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(LogViewTest, EveryRefreshShowsTheWholeLogFromItsStart) {
  QPlainTextEdit edit;
  edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  edit.resize(300, 80);
  edit.show();
  LogView view;
  view.Attach(&edit);

  std::string log = GetParam().first;
  std::uint64_t generation = 1;
  view.Show(log, generation);
  ExpectShowsWhole(edit, log);
  for (std::size_t i = 0; i < GetParam().steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    const Step& step = GetParam().steps[i];
    step.before(log, edit);
    if (step.newGeneration) ++generation;
    view.Show(log, generation);
    ExpectShowsWhole(edit, log);
    EXPECT_EQ(view.LastShowAppended(), step.appends);
  }
  EXPECT_EQ(view.Text(), WithCrLfLineEnds(log));
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LogViewTest,
    ::testing::Values(
        Scenario{"RepliesAppendedBetweenSearches",
                 kUsing,
                 {Grow(kBoard), Grow(kBoard), Grow("Search Complete\r\n"), Grow(kBoard)}},
        Scenario{"SearchEmptiesTheLog", kUsing, {Grow(kBoard), Become(kUsing), Grow(kBoard)}},
        Scenario{"SearchWithNothingNewSinceTheLastOne", kUsing, {Become(kUsing), Grow(kBoard)}},
        Scenario{"TypedTextIsReplaced",
                 kUsing,
                 {UserTypes("typed", kBoard), Grow(kBoard), UserTypes("\b\b\b", ""), Grow(kBoard)}},
        Scenario{"TypedInTheMiddleOfTheLog",
                 kUsing + kBoard + kBoard,
                 {UserTypes("\b\bab", kBoard, 70), Grow(kBoard), UserTypes("z", "", 0),
                  UserTypes("\b\b", "", 200)}},
        Scenario{"ANoBreakSpaceInPlaceOfASpace",
                 kUsing + kBoard,
                 {Become(kUsing + "Response from 127.0.0.2: Lab\xa0"
                                  "bench\r\n"),
                  Grow(kBoard)}},
        Scenario{"SameLengthOtherText",
                 kUsing + kBoard,
                 {Become(kUsing + std::string(kBoard.size(), 'x')), Grow(kBoard)}},
        Scenario{"LineEndSplitBetweenRefreshes",
                 "Response from 127.0.0.2: odd\r",
                 {{[](std::string& log, QPlainTextEdit&) { log += "\nnext\r\n"; }, false},
                  Grow(kBoard)}},
        Scenario{"Latin1AndLoneLineBreaksInDescriptions",
                 kUsing,
                 {Grow("Response from 127.0.0.2: caf\xe9 \xb0"
                       "C\r\n"),
                  Grow("Response from 127.0.0.3: a\rb\nc\r\n"),
                  Grow(std::string("Response from 127.0.0.4: ") + "\x01\x7f\xff" + "\r\n")}},
        Scenario{"CaretMovedAndTextSelectedWithoutEditing",
                 kUsing,
                 {{[](std::string& log, QPlainTextEdit& edit) {
                     edit.moveCursor(QTextCursor::End, QTextCursor::KeepAnchor);
                     edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
                     log += kBoard;
                   },
                   true},
                  Grow(kBoard)}},
        Scenario{"StartsEmpty", "", {Grow(kUsing), Grow(kBoard)}}),
    [](const auto& row) { return std::string(row.param.name); });

// The control of a new window starts from the whole text again.
TEST(LogViewAttach, ANewControlGetsTheWholeText) {
  QPlainTextEdit first;
  QPlainTextEdit second;
  LogView view;
  view.Attach(&first);
  view.Show(kUsing, 1);
  view.Attach(&second);
  view.Show(kUsing + kBoard, 1);
  EXPECT_FALSE(view.LastShowAppended());
  ExpectShowsWhole(second, kUsing + kBoard);
}

// What the window system holds of a shown control once the events of a
// refresh were handled (its own repaints only) is what a repaint of the
// whole control then draws: new lines in sight are drawn, the scroll bar
// moves on; and the scroll bars are those of lines simply appended.
TEST(LogViewPaint, ARefreshDrawsWhatAWholeRepaintDraws) {
  const auto makeEdit = [](QPlainTextEdit& edit) {
    edit.setLineWrapMode(QPlainTextEdit::NoWrap);
    edit.setFocusPolicy(Qt::NoFocus);  // no caret, which blinks
    edit.resize(300, 160);
    edit.show();
  };
  const auto drawn = [](QPlainTextEdit& edit) {
    QApplication::processEvents();
    return edit.screen()->grabWindow(edit.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  };
  QPlainTextEdit edit;
  QPlainTextEdit plain;
  makeEdit(edit);
  makeEdit(plain);
  LogView view;
  view.Attach(&edit);
  std::string log = kUsing;
  view.Show(log, 1);
  plain.setPlainText(QString::fromLatin1(log.data(), static_cast<qsizetype>(log.size())));
  drawn(edit);
  for (int i = 0; i < 6; ++i) {  // in sight at first, then below it
    SCOPED_TRACE("refresh " + std::to_string(i + 1));
    log += kBoard;
    view.Show(log, 1);
    ASSERT_TRUE(view.LastShowAppended());
    QTextCursor end(plain.document());
    end.movePosition(QTextCursor::End);
    end.insertText(QString::fromLatin1(kBoard.data(), static_cast<qsizetype>(kBoard.size())));
    const QImage shown = drawn(edit);
    edit.repaint();
    EXPECT_TRUE(shown == drawn(edit));
    drawn(plain);
    EXPECT_EQ(edit.verticalScrollBar()->maximum(), plain.verticalScrollBar()->maximum());
    EXPECT_EQ(edit.verticalScrollBar()->pageStep(), plain.verticalScrollBar()->pageStep());
    EXPECT_EQ(edit.horizontalScrollBar()->maximum(), plain.horizontalScrollBar()->maximum());
  }
  EXPECT_GT(edit.verticalScrollBar()->maximum(), 0) << "the last lines came below the view";
}

TEST(LogViewAttach, NothingHappensWithoutAControl) {
  LogView view;
  view.Show(kUsing, 1);
  EXPECT_EQ(view.Text(), "");
  {
    QPlainTextEdit gone;
    view.Attach(&gone);
    view.Show(kUsing, 1);
  }
  view.Show(kUsing + kBoard, 1);
  EXPECT_EQ(view.Edit(), nullptr);
}

}  // namespace
}  // namespace pelinor
