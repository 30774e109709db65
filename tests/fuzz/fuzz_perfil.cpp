// The settings file: any file the operator or another program left, one key written into
// it, then read back. The key reads back as written, and every other line stays byte for
// byte; a name or value that cannot be written as one line is refused, never half-written.

#include "fuzz_support.h"

#include "platform/profile.h"
#include "platform/text.h"

#include <QFile>

namespace {

QList<QByteArray> conteudos(const QByteArray& bytes) {
  // Line contents without their ends, split as the files are read.
  QList<QByteArray> linhas;
  qsizetype inicio = 0;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    const char c = bytes.at(i);
    if (c != '\r' && c != '\n') continue;
    linhas.append(bytes.mid(inicio, i - inicio));
    if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') ++i;
    inicio = i + 1;
  }
  if (inicio < bytes.size()) linhas.append(bytes.mid(inicio));
  return linhas;
}

// True when `novo` is `velho` with one line changed, or with lines added in one place.
bool so_uma_mudanca(const QList<QByteArray>& velho, const QList<QByteArray>& novo) {
  qsizetype inicio = 0;
  while (inicio < velho.size() && inicio < novo.size() && velho[inicio] == novo[inicio]) ++inicio;
  qsizetype fim_velho = velho.size();
  qsizetype fim_novo = novo.size();
  while (fim_velho > inicio && fim_novo > inicio && velho[fim_velho - 1] == novo[fim_novo - 1]) {
    --fim_velho;
    --fim_novo;
  }
  const qsizetype removidas = fim_velho - inicio;
  const qsizetype postas = fim_novo - inicio;
  return (removidas == 1 && postas == 1) || (removidas == 0 && postas <= 2);
}

// Names as the program writes them: fixed words of letters, digits and "_".
QString nome(const QByteArray& parte, const char* padrao) {
  QString n;
  for (char c : parte)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
      n.append(QLatin1Char(c));
  return n.isEmpty() ? QString::fromLatin1(padrao) : n;
}

// What reading gives back for a written value: blanks around it trimmed, one pair of
// enclosing quotes dropped.
QString lido_como(const QString& valor) {
  qsizetype b = 0, e = valor.size();
  while (b < e && (valor.at(b) == u' ' || valor.at(b) == u'\t')) ++b;
  while (e > b && (valor.at(e - 1) == u' ' || valor.at(e - 1) == u'\t')) --e;
  QString v = valor.mid(b, e - b);
  if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
    v = v.mid(1, v.size() - 2);
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString pasta = fuzz::inicia();
  fuzz::Partes partes(data, size);
  const QString secao = nome(partes.proxima(), "Config");
  const QString chave = nome(partes.proxima(), "arquivo");
  const QString valor = text::fromCp1252(partes.proxima());
  const QByteArray arquivo = partes.resto();

  const QString caminho = pasta + QStringLiteral("/fuzz.ini");
  {
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) fuzz::falha("cannot write the file");
    f.write(arquivo);
  }
  // Reading never fails, whatever the file holds.
  QString buffer;
  profile::getString(secao, chave, QStringLiteral("x"), &buffer, 256, caminho);

  const bool gravou = profile::writeString(secao, chave, valor, caminho);
  QFile f(caminho);
  if (!f.open(QIODevice::ReadOnly)) fuzz::falha("the file is gone");
  const QByteArray depois = f.readAll();
  const bool uma_linha = !valor.contains(u'\r') && !valor.contains(u'\n');
  if (!gravou || !uma_linha) {
    // A value that cannot be one line is refused and leaves the file as it was.
    if (uma_linha) fuzz::falha("a plain value was refused", valor);
    if (gravou || depois != arquivo) fuzz::falha("a value with a line break was written", valor);
    return 0;
  }
  if (!so_uma_mudanca(conteudos(arquivo), conteudos(depois)))
    fuzz::falha("other lines changed", QString::fromLatin1(depois.toPercentEncoding()));
  const QString relido = profile::readString(caminho, secao, chave, QStringLiteral("\x01"));
  if (relido != lido_como(valor))
    fuzz::falha("the value does not read back", valor + " / " + relido);
  return 0;
}
