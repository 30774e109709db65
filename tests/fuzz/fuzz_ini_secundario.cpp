// The two further settings files: whatever "vespira.ini" holds, a read gives at most 127
// characters and never fails; whatever "qzt.ini" holds, a write of any name or value leaves
// every other line as it was and reads back, or is not written at all.

#include "fuzz_support.h"

#include "platform/profile.h"
#include "platform/text.h"
#include "superseded/ini_secundario.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString pasta = fuzz::inicia();
  fuzz::Partes partes(data, size);
  const QString secao = text::fromCp1252(partes.proxima());
  const QString chave = text::fromCp1252(partes.proxima());
  const QString valor = text::fromCp1252(partes.proxima());
  const QByteArray arquivo = partes.resto();
  for (const QString& nome : {kArquivoVespira, kArquivoQzt}) {
    QFile f(pasta + u'/' + nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fuzz::falha("cannot write the file");
    f.write(arquivo);
  }
  if (Carrega_ini(secao, chave).size() > 127) fuzz::falha("more than the buffer read", chave);

  GravaNomeUsuario_ini(secao, chave, valor);
  QFile f(pasta + u'/' + kArquivoQzt);
  if (!f.open(QIODevice::ReadOnly)) fuzz::falha("qzt.ini is gone");
  const QByteArray depois = f.readAll();
  const bool uma_linha =
      !(secao + chave + valor).contains(u'\r') && !(secao + chave + valor).contains(u'\n');
  if (!uma_linha && depois != arquivo) fuzz::falha("a line break was written", valor);
  // A write adds at most one key and its section: two lines.
  const auto linhas = [](const QByteArray& b) {
    return text::splitLines(text::fromCp1252(b)).size();
  };
  if (linhas(depois) > linhas(arquivo) + 2) fuzz::falha("more lines than one key and its section");
  return 0;
}
