#include "ini_secundario.h"

#include "platform/files.h"
#include "platform/profile.h"

namespace {

constexpr int kTamanhoBuffer = 128;

bool tem_quebra(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

}  // namespace

QString Carrega_ini(const QString& Titulo, const QString& Campo) {
  const QString caminho = files::resolveNoCase(files::programFolder(), kArquivoVespira);
  QString buffer;
  const int copiados = profile::getString(Titulo, Campo, QStringLiteral("Nenhum valor lido"),
                                          &buffer, kTamanhoBuffer, caminho);
  return buffer.left(copiados);
}

QString GravaNomeUsuario_ini(const QString& Titulo, const QString& Campo, const QString& Valor) {
  if (tem_quebra(Titulo) || tem_quebra(Campo) || tem_quebra(Valor)) return {};
  profile::writeString(Titulo, Campo, Valor,
                       files::resolveNoCase(files::programFolder(), kArquivoQzt));
  return {};
}
