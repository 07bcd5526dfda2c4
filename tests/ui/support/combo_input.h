#pragma once
// Typing into an editable combo box as a user does: the text already there is selected and
// overwritten key by key, so the combo hears every keystroke; empty text deletes it.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace uitest {

inline void TypeIntoCombo(QWidget* window, const QString& objectName, const QString& text) {
  auto* combo = window->findChild<QComboBox*>(objectName);
  if (combo == nullptr || combo->lineEdit() == nullptr) {
    ADD_FAILURE() << "No editable combo '" << objectName.toStdString() << "'";
    return;
  }
  QLineEdit* edit = combo->lineEdit();
  edit->setFocus();
  edit->selectAll();
  if (text.isEmpty()) {
    QTest::keyClick(edit, Qt::Key_Delete);
  } else {
    QTest::keyClicks(edit, text);
  }
}

}  // namespace uitest
