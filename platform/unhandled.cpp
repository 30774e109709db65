#include "platform/unhandled.h"

#include "platform/error.h"
#include "platform/messages.h"

#include <QDebug>
#include <QString>

#include <exception>

namespace unhandled {

namespace {

// What was thrown, for the standard error line and for the operator.
struct Falha {
  QString linha;
  QString oQue;
};

Falha falha_em_curso() {
  try {
    throw;
  } catch (const AppError& e) {
    return {QStringLiteral("Falha não tratada: %1 - %2 - %3")
                .arg(e.number())
                .arg(e.source(), e.description()),
            e.description()};
  } catch (const std::exception& e) {
    const QString oQue = QString::fromLocal8Bit(e.what());
    return {QStringLiteral("Falha não tratada: ") + oQue, oQue};
  } catch (...) {
    return {QStringLiteral("Falha não tratada de tipo desconhecido"),
            QStringLiteral("falha de tipo desconhecido")};
  }
}

}  // namespace

void report() noexcept {
  try {
    const Falha f = falha_em_curso();
    qWarning().noquote() << f.linha;
    QString oQue = f.oQue.trimmed();
    while (oQue.endsWith(u'.')) oQue.chop(1);
    msgBox(QStringLiteral("Ocorreu um erro inesperado: ") + oQue +
               QStringLiteral(". A operação não foi concluída."),
           MsgButtons::Ok, MsgIcon::Critical);
  } catch (...) {
    // Telling the operator failed too (no memory left): standard error is all there is.
    qWarning("Falha não tratada");
  }
}

}  // namespace unhandled
