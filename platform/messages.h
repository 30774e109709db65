#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No };

// The title of every message box that does not name its own.
inline const QString kDefaultMessageTitle = QStringLiteral("Etiquetas");

// Shows message boxes. The program shows them through msgBox(); tests install a
// recording service that keeps each message and gives the answers they queue.
class MessageService {
 public:
  virtual ~MessageService() = default;
  virtual MsgResult show(const QString& text, MsgButtons buttons, MsgIcon icon,
                         const QString& title) = 0;
};

// Application-modal Qt message boxes.
class QtMessageService : public MessageService {
 public:
  MsgResult show(const QString& text, MsgButtons buttons, MsgIcon icon,
                 const QString& title) override;
};

struct RecordedMessage {
  QString text;
  MsgButtons buttons;
  MsgIcon icon;
  QString title;
};

class RecordingMessageService : public MessageService {
 public:
  MsgResult show(const QString& text, MsgButtons buttons, MsgIcon icon,
                 const QString& title) override;
  // The answer to the next message; without one, the first button (Ok or Yes).
  void queueAnswer(MsgResult answer) { answers_.push_back(answer); }
  const std::vector<RecordedMessage>& messages() const { return messages_; }
  QStringList texts() const;
  void clear() { messages_.clear(); }

 private:
  std::vector<RecordedMessage> messages_;
  std::deque<MsgResult> answers_;
};

// The service in use (a Qt one unless a test installed another). Not owned.
void setMessageService(MessageService* service);
MessageService& messageService();

MsgResult msgBox(const QString& text, MsgButtons buttons = MsgButtons::Ok,
                 MsgIcon icon = MsgIcon::None, const QString& title = kDefaultMessageTitle);
