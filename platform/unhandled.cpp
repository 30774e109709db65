#include "platform/unhandled.h"

#include "platform/error.h"

#include <QDebug>
#include <QString>

#include <exception>

namespace unhandled {

void report() noexcept {
  try {
    throw;
  } catch (const AppError& e) {
    qWarning().noquote() << QStringLiteral("Falha não tratada: %1 - %2 - %3")
                                .arg(e.number())
                                .arg(e.source(), e.description());
  } catch (const std::exception& e) {
    qWarning().noquote() << QStringLiteral("Falha não tratada: ") +
                                QString::fromLocal8Bit(e.what());
  } catch (...) {
    qWarning().noquote() << QStringLiteral("Falha não tratada de tipo desconhecido");
  }
}

}  // namespace unhandled
