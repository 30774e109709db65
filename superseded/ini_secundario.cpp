#include "ini_secundario.h"

#include "platform/files.h"
#include "platform/profile.h"

namespace {

constexpr int kTamanhoBuffer = 128;

}  // namespace

QString Carrega_ini(const QString& Titulo, const QString& Campo) {
  const QString caminho = files::resolveNoCase(files::programFolder(), kArquivoVespira);
  QString buffer;
  const int copiados = profile::getString(Titulo, Campo, QStringLiteral("Nenhum valor lido"),
                                          &buffer, kTamanhoBuffer, caminho);
  return buffer.left(copiados);
}

QString GravaNomeUsuario_ini(const QString& Titulo, const QString& Campo, const QString& Valor) {
  // The profile writer refuses a line break in any of the three, leaving the file as it was.
  profile::writeString(Titulo, Campo, Valor,
                       files::resolveNoCase(files::programFolder(), kArquivoQzt));
  return {};
}
