#include "typed_key.h"

#include <QKeyEvent>

int typedCharacterCode(const QKeyEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
    return e->key() - Qt::Key_A + 1;
  switch (e->key()) {
    case Qt::Key_Backspace:
      return 8;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return 13;
    case Qt::Key_Escape:
      return 27;
    case Qt::Key_Delete:
      return 0;
    default:
      break;
  }
  const QString t = e->text();
  if (t.isEmpty() || t.at(0).unicode() == 127) return 0;
  return t.at(0).unicode();
}
