/*
 * Translates a prompt text at run time, in the "Prompts" context its marker used.
 */
#include "ui/dialogs/prompt_texts.h"

#include <QCoreApplication>

namespace ui {

QString PromptText(const char* text) { return QCoreApplication::translate("Prompts", text); }

}  // namespace ui
