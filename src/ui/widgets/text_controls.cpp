#include "ui/widgets/text_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWidget>

#include <cmath>

namespace ui {

int ComboSelectText(QComboBox* combo)
{
  const QString text = combo->currentText();
  const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  combo->setCurrentIndex(index);
  if (index < 0 && combo->isEditable()) {
    combo->setEditText(text);
  }
  return index;
}

void MemoGotoLine(QPlainTextEdit* memo, int line)
{
  QTextDocument* document = memo->document();
  QTextCursor cursor(document);
  if (line >= document->blockCount()) {
    cursor.movePosition(QTextCursor::End);
  } else if (line > 0) {
    cursor.setPosition(document->findBlockByNumber(line).position());
  }
  memo->setTextCursor(cursor);
}

QString LiteralCaption(QString text)
{
  return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

bool TryStrToFloat(const QString& text, double& value, const QLocale& locale)
{
  QLocale strict = locale;
  strict.setNumberOptions(strict.numberOptions() | QLocale::RejectGroupSeparator);
  bool ok = false;
  const double converted = strict.toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(converted)) {
    return false;
  }
  value = converted;
  return true;
}

QLabel* NameByLabel(QLabel* label, QWidget* control) {
  // A label with a buddy reads "&" as the mark of its shortcut.
  if (label->textFormat() != Qt::RichText && label->text().contains(u'&'))
    label->setText(LiteralCaption(label->text()));
  label->setBuddy(control);
  return label;
}

void SetTextColour(QWidget* control, QPalette::ColorRole role, std::optional<QColor> colour) {
  // A palette with nothing set resolves every colour from the control's window as it stands,
  // group by group; one colour set goes into all three groups.
  QPalette colours;
  if (colour) colours.setColor(role, *colour);
  control->setPalette(colours);
}

}  // namespace ui
