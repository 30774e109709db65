/*
 * Routes every message box through one replaceable service: msgBox() asks messageService(), which
 * returns the service installed with setMessageService() or else a Qt one built on first use. The
 * Qt service shows a blocking, application-modal box and maps the button pressed back to a
 * MsgResult. The recording service stores each message and answers from a queue, so no window is
 * needed. The installed pointer is not owned, so it is used as long as it stays set.
 */
#include "messages.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Null means the Qt service is used.
MessageService* g_service = nullptr;

}  // namespace

MsgResult QtMessageService::show(const QString& text, MsgButtons buttons, MsgIcon icon,
                                 const QString& title) {
  // Parented to whichever window is active now; with none active, the box has no parent.
  QMessageBox box(QApplication::activeWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(title);
  box.setText(text);
  // Messages are never markup: a text from outside (a web reply) shows as it is.
  box.setTextFormat(Qt::PlainText);
  switch (icon) {
    case MsgIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MsgIcon::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
    case MsgIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case MsgIcon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MsgIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
  }
  switch (buttons) {
    case MsgButtons::Ok:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MsgButtons::OkCancel:
      box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      break;
  }
  // exec() blocks until the box closes. Ok, and any result that is not one of these three buttons,
  // falls through to the default below.
  switch (box.exec()) {
    case QMessageBox::Yes:
      return MsgResult::Yes;
    case QMessageBox::No:
      return MsgResult::No;
    case QMessageBox::Cancel:
      return MsgResult::Cancel;
    default:
      break;
  }
  // Closing a Yes/No box without a choice counts as No; an Ok box as Ok.
  return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Ok;
}

MsgResult RecordingMessageService::show(const QString& text, MsgButtons buttons, MsgIcon icon,
                                        const QString& title) {
  messages_.push_back(RecordedMessage{text, buttons, icon, title});
  // Queued answers are taken first in, first out. The message is recorded before this, so even an
  // unanswered one shows in messages() and texts().
  if (!answers_.empty()) {
    const MsgResult answer = answers_.front();
    answers_.pop_front();
    return answer;
  }
  // With the queue empty, the first button is chosen: Yes for YesNo and YesNoCancel, Ok for Ok and
  // OkCancel.
  return (buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel) ? MsgResult::Yes
                                                                              : MsgResult::Ok;
}

QStringList RecordingMessageService::texts() const {
  QStringList out;
  for (const RecordedMessage& m : messages_) out.append(m.text);
  return out;
}

void setMessageService(MessageService* service) { g_service = service; }

MessageService& messageService() {
  // Built on the first call and kept for the rest of the program.
  static QtMessageService qtService;
  return g_service ? *g_service : qtService;
}

MsgResult msgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title) {
  return messageService().show(text, buttons, icon, title);
}
