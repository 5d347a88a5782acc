#pragma once

#include <QDialog>

namespace pelinor {

class CDialog;

// The dialog manager's Enter key and the window menu's right click, which
// the window hands back to its CDialog.
void HandleEnterKey(CDialog& dialog);
bool HandleWindowEvent(CDialog& dialog, QEvent& event);

// The Qt window of a CDialog while it exists. It hands the dialog manager's
// keys and the window's events to its CDialog.
class DialogWindow : public QDialog {
 public:
  explicit DialogWindow(CDialog& dialog);
  ~DialogWindow() override;

  void accept() override;
  void reject() override;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  CDialog* dialog_;
};

}  // namespace pelinor
